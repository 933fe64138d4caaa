#include <cstdio>

int main() {
  std::puts("horse-game: not playable yet");
  return 0;
}
