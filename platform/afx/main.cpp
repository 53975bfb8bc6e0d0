// The program's entry point: the framework runs the one application object.
#include "afx/app.h"

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
