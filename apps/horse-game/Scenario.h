#pragma once
// Scenario playtests: one step a line, '#' starts a comment.
//
//   fresh | keep                     an empty store (the default) or the one so far
//   prefs set KEY INT | prefs setf KEY FLOAT
//   network none|carrier|lan         ping SECONDS|none
//   ads KEY=VALUE ...                service settings (see ServiceConfig)
//   start SCENE                      a fresh world, then the scene by name or index
//   load SCENE                       the scene by name in the running world, as a scene
//                                    change of the game (what survives loads stays)
//   wait SECONDS | frames N
//   click PATH                       fails if the button cannot be clicked
//   call TYPE.OPERATION [ARG...] | call PATH:TYPE.OPERATION [ARG...]   a vector is X,Y,Z
//   key press|hold|release KEY
//   ride-to PATH                     the scripted player rides there
//   walk-to SCENE                    the scripted player presses on through the screens
//                                    until SCENE is up (the mode stored, or story)
//   place TAG PATH                   moves the object with that tag onto PATH
//   expect active PATH | expect inactive PATH
//   expect TYPE.FIELD OP VALUE       OP: == != < <= > >= ~=
//   expect PATH.position.y ~= V [TOL] | expect PATH.color ~= R G B A [TOL]   see ScenarioLook.h
//   expect text PATH == "TEXT" | expect text PATH ~ /REGEX/
//   expect prefs KEY OP VALUE
//   expect scene NAME | expect timescale OP VALUE
//   expect log "LINE" | expect no log "LINE"
//   expect timeline KIND "TEXT" | expect no timeline KIND "TEXT"
//
// A game that quits (Exit, then Yes) ends the run: the steps after it fail unrun, but
// for expectations, which still read the state it ended in.
//
// PATH is a scene path ("Canvas/Story/OK") or a field holding an object
// ("gameManager.Dialogs[1]"). TYPE is the type's live class-wide instance where it has
// one, otherwise the single component of that type on an active object.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

class Session;

struct ScenarioStep {
  int line = 0;
  std::vector<std::string> words;  // quoted words keep their spaces, without the quotes
  std::string text;                // the line as written
};

struct ScenarioFile {
  std::string name;
  std::vector<ScenarioStep> steps;
};

// False with a message naming the line when the file cannot be read or a step is malformed.
bool parseScenario(const std::string& name, const std::string& text, ScenarioFile& out, std::string& error);

struct ScenarioResult {
  int failures = 0;
  int steps = 0;
};

// Runs every step; each failed expectation is printed with its file and line and the
// last timeline entries before it.
ScenarioResult runScenario(Session& session, const ScenarioFile& file, std::ostream& out);

}  // namespace app
