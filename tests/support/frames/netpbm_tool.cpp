/*
 * Carries 8-bit images between tests and command-line image programs through files in the game
 * folder. A test writes a PAM file, runs a program with its standard input and output on such
 * files, and reads the result back into the same image structure. Failures come back as false.
 */
#include "support/frames/netpbm_tool.h"

#include <cstdio>
#include <sstream>

#include "platform/process.h"
#include "support/game_folder.h"

namespace fixtures {

bool WritePam(std::string_view relative, const NetpbmImage& image) {
    const char* type = image.depth == 1 ? "GRAYSCALE" : image.depth == 3 ? "RGB" : "RGB_ALPHA";
    std::ostringstream text;
    text << "P7\nWIDTH " << image.width << "\nHEIGHT " << image.height << "\nDEPTH " << image.depth
         << "\nMAXVAL 255\nTUPLTYPE " << type << "\nENDHDR\n";
    std::string content = text.str();
    content.append(image.samples.begin(), image.samples.end());
    return WriteGameFile(relative, content);
}

// The header fields go straight into the image, so a false answer can leave it partly overwritten.
bool ReadNetpbm(std::string_view relative, NetpbmImage& image) {
    const auto content = ReadGameFile(relative);
    if (!content || content->size() < 2)
        return false;
    std::istringstream in(*content);
    std::string magic;
    in >> magic;
    std::uint32_t maxValue = 0;
    if (magic == "P5" || magic == "P6") {
        in >> image.width >> image.height >> maxValue;
        image.depth = magic == "P5" ? 1 : 3;
        in.get();
    } else if (magic == "P7") {
        // TUPLTYPE and other unknown keys are skipped to the end of their line, so their values
        // are not taken for keys.
        for (std::string key; in >> key && key != "ENDHDR";) {
            if (key == "WIDTH")
                in >> image.width;
            else if (key == "HEIGHT")
                in >> image.height;
            else if (key == "DEPTH")
                in >> image.depth;
            else if (key == "MAXVAL")
                in >> maxValue;
            else
                std::getline(in, key);
        }
        // Takes the newline after ENDHDR, so that tellg gives the first sample.
        in.get();
    } else {
        return false;
    }
    if (maxValue != 255)
        return false;
    // A 4 by 2 image of depth 3 needs 24 bytes; further bytes are ignored.
    const std::size_t bytes = std::size_t{image.width} * image.height * image.depth;
    const auto start = static_cast<std::size_t>(in.tellg());
    if (content->size() < start + bytes)
        return false;
    image.samples.assign(content->begin() + static_cast<std::ptrdiff_t>(start),
                         content->begin() + static_cast<std::ptrdiff_t>(start + bytes));
    return true;
}

bool RunNetpbm(std::vector<std::string> program, std::string_view input, std::string_view output) {
    // The shell only redirects; the paths and the program's arguments pass as arguments.
    std::vector<std::string> arguments = {
        "sh",
        "-c",
        "in=$1; out=$2; shift 2; exec \"$@\" < \"$in\" > \"$out\"",
        "sh",
        GetGamePath(input),
        GetGamePath(output)};
    // After the shift, "$@" is just this program, and exec makes its exit code the shell's.
    arguments.insert(arguments.end(), program.begin(), program.end());
    platform::Process process;
    platform::ProcessOptions options;
    options.workingFolder = GetGameFolder();
    if (!process.Start(arguments, options))
        return false;
    process.Wait();
    return process.GetExitCode() == 0;
}

}  // namespace fixtures
