#include <cstdio>

int main(int, char**)
{
    std::printf("Letterkiln: the windowed application is not part of this build yet.\n");
    return 1;
}
