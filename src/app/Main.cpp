#include <cstdio>

int main() {
    std::puts("Spadework");
    return 0;
}
