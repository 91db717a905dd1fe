/*
 * Hands the command line to beatlark::run and returns its exit code.
 */
#include "app/Startup.h"

int main(int argc, char** argv) { return beatlark::run(argc, argv); }
