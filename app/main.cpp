#include <cstdio>

int main() {
  std::puts("quorl");
  return 0;
}
