#pragma once
// Builds layout files by hand for the playfield tests: "Background:A,B|Menu:C" is a layout with
// two layers, the first holding logging props A and B, the second C.

#include <string>
#include <string_view>

namespace fixtures {

inline std::string LayoutText(std::string_view name, std::string_view layers) {
    std::string text = "CPlayfieldLayout\n{\nName=" + std::string(name) + "\nLayers=Array\n{\n";
    size_t start = 0;
    while (start <= layers.size() && !layers.empty()) {
        size_t end = layers.find('|', start);
        if (end == std::string_view::npos)
            end = layers.size();
        const std::string_view layer = layers.substr(start, end - start);
        const size_t colon = layer.find(':');
        text += "Layer=CPlayfieldLayer\n{\nName=" + std::string(layer.substr(0, colon)) +
                "\nSet Pieces=Array\n{\n";
        std::string_view props =
            colon == std::string_view::npos ? std::string_view() : layer.substr(colon + 1);
        size_t p = 0;
        while (p < props.size()) {
            size_t comma = props.find(',', p);
            if (comma == std::string_view::npos)
                comma = props.size();
            text += "Set Piece=CTestLogProp\n{\nName=" + std::string(props.substr(p, comma - p)) +
                    "\n}\n";
            p = comma + 1;
        }
        text += "}\n}\n";
        start = end + 1;
    }
    return text + "}\n}\n";
}

}  // namespace fixtures
