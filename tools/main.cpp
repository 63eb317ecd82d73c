// quill-sampledata: writes a complete program folder with sample data.

#include <cstring>
#include <exception>
#include <iostream>

#include "tools/demo.h"

namespace {

// Exit status 2 marks any bad command line.
int Usage()
{
    std::cerr << "usage: quill-sampledata [--wordnet DIR] [--cedict ALL_JS] FOLDER\n"
                 "Writes the program's data files into FOLDER (created when missing).\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    sampledata::DemoOptions options;
    // Defaults come from build-time macros; the arguments can override them.
    options.wordnetDir = QUILL_WORDNET_DIR;
    options.cedictJs = QUILL_CEDICT_JS;
    for (int i = 1; i < argc; ++i) {
        // An option without a value, such as a trailing "--wordnet", is not consumed. Its leading
        // dash then makes it a usage error.
        if (!std::strcmp(argv[i], "--wordnet") && i + 1 < argc)
            options.wordnetDir = argv[++i];
        else if (!std::strcmp(argv[i], "--cedict") && i + 1 < argc)
            options.cedictJs = argv[++i];
        else if (argv[i][0] == '-' || !options.root.empty())
            return Usage();
        else
            options.root = argv[i];
    }
    if (options.root.empty())
        return Usage();
    options.progress = [](const std::string &step) {
        std::cout << "quill-sampledata: " << step << std::endl;
    };
    try {
        // Any std::exception raised while writing gives exit status 1 with its message.
        sampledata::WriteDemoFolder(options);
    } catch (const std::exception &e) {
        std::cerr << "quill-sampledata: " << e.what() << "\n";
        return 1;
    }
    std::cout << "quill-sampledata: wrote " << options.root.string() << "\n";
    return 0;
}
