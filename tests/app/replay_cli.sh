#!/bin/sh
# `horse-game replay` end to end. Every run is a process of its own, so nothing of one
# run (addresses, caches, class-wide state) can carry into the next.
# Arguments: the program, the content folder, a scratch folder, a scenario file.
set -u
game=$1
content=$2
dir=$3
scenario=$4
rm -rf "$dir" && mkdir -p "$dir" && cd "$dir" || exit 1
fail=0
no() {
  echo "FAILED: $*"
  fail=1
}
hg() { "$game" --content "$content" "$@"; }

# The scripted player, recorded twice: the same file, digests and all.
hg play --fresh --level 1 --levels 1 --record a.replay > a.out || no "play --record"
hg play --fresh --level 1 --levels 1 --record b.replay > /dev/null || no "the second play"
cmp -s a.replay b.replay || no "the same session twice gave different replays"
hg replay a.replay --check > check.out || no "replay --check of a play session: $(tail -n 3 check.out)"
grep -q "^replay check: the same timeline and store over" check.out || no "no check line"
# Stopped at any frame, the run checks as far as it went: the first, one among the
# closing seconds, and the last.
end=$(sed -n 's/^end //p' a.replay)
for until in 1 100 $((end - 1)); do
  hg replay a.replay --until "$until" --check > until.out || no "--until $until: $(grep 'replay check' until.out)"
  grep -q "^replay check: the same timeline up to frame $until " until.out || no "--until $until: $(grep 'replay check' until.out)"
done
hg replay a.replay --until "$end" --check > until.out || no "--until $end"
grep -q "^replay check: the same timeline and store over $end frames" until.out || no "--until $end is the whole run"

# A recording cut off mid-line, as a crash leaves it: checked as far as it goes.
head -c 3000 a.replay > cut.replay
hg replay cut.replay --check > cut.out || no "a cut recording: $(grep replay cut.out)"
grep -q "^replay check: the same timeline up to frame " cut.out || no "a cut recording: $(grep replay cut.out)"

# A digest changed by hand: exit 1, naming its frame.
frame=$(grep ' digest ' a.replay | sed -n 50p | cut -d' ' -f1)
sed "s/^$frame digest .*/$frame digest 0000000000000000/" a.replay > t.replay
hg replay t.replay --check > t.out
[ $? -eq 1 ] || no "a changed digest passed the check"
grep -q "^replay check: the timeline differs from frame $frame\$" t.out || no "frame $frame not named: $(grep 'replay check' t.out)"

# Other content: refused in one line with the reason; played with --force.
cp -r "$content" changed && printf ' ' >> changed/scenes/farm.json
"$game" --content changed replay a.replay > r.out 2> r.err
[ $? -eq 2 ] || no "a replay of other content was played"
[ "$(wc -l < r.err)" -eq 1 ] && grep -q "recorded against other content" r.err || no "the refusal: $(cat r.err)"
"$game" --content changed replay a.replay --force > f.out || no "--force"
grep -q "^replay: this replay was recorded against other content" f.out || no "--force did not say why"

# A scenario playtest.
hg scenario "$scenario" --record s.replay > /dev/null || no "scenario --record"
hg replay s.replay --check > s.out || no "replay --check of a scenario: $(tail -n 3 s.out)"

# A window run stepped headless (no display needed: the offscreen driver). The GL
# driver keeps a few allocations for the life of the process, and is unloaded before
# the leak checker could name them: under the sanitizers that one run goes unchecked
# for leaks (the window's own code is leak-checked by the window tests).
if hg window --help > /dev/null 2>&1; then
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    hg window --fresh --auto --frames 600 --mute --record w.replay > w.out 2>&1 ||
    no "window --record: $(tail -n 2 w.out)"
  hg replay w.replay --check > wr.out || no "replay --check of a window run: $(tail -n 3 wr.out)"
fi

[ $fail -eq 0 ] && echo "replay: every check passed"
exit $fail
