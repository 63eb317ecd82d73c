#include "app/quillmerereader.h"
#include "resources/resources.h"

int main(int argc, char **argv)
{
    // Naming the application object keeps it in the program: it lives in a static library.
    if (AfxGetApp() != &theApp)
        return 1;
    RegisterProgramResources();
    return AfxWinMain(argc, argv);
}
