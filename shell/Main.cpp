#include "shell/Application.h"

int main() {
    return WinMain();
}
