// The test runner's entry for a GoogleTest program whose cases sleep
// (Asyncify): main returns to the browser at the first sleep, long before
// the cases are done, and the result it returns then would be lost; exit()
// with RUN_ALL_TESTS()'s result ends the program with that status instead,
// as dom_startup.cpp does for WinMain.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    std::exit(RUN_ALL_TESTS());
}
