// The program Vintrel: everything it does starts in the application library's entry function.
#include "HMMain.h"

int main(int argc, char** argv) { return HMMain(argc, argv); }
