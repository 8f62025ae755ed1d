#pragma once
// Writes by hand the text of props and layouts that carry scripts and references: a one-state
// script that stops when its statements are done, a layer of props, and a layout of layers.

#include <initializer_list>
#include <string>
#include <string_view>

namespace fixtures {

// "Script=CScript {...}" with one state of the statements, each a whole object text.
inline std::string OneStateScript(std::initializer_list<std::string_view> statements) {
    std::string text =
        "Script=CScript\n{\nStates=Array\n{\nState=CState\n{\nName=Only\n"
        "When Done Goto=Stop When Done\nStatements=Array\n{\n";
    for (std::string_view statement : statements)
        text += "Statement=" + std::string(statement) + "\n";
    return text + "}\n}\n}\n}\n";
}

// A prop object: "CProp", then its property lines (each ended by a line feed).
inline std::string PropText(std::string_view cls, std::string_view lines) {
    return std::string(cls) + "\n{\n" + std::string(lines) + "}\n";
}

inline std::string LayerText(std::string_view name, std::initializer_list<std::string_view> props) {
    std::string text =
        "Layer=CPlayfieldLayer\n{\nName=" + std::string(name) + "\nSet Pieces=Array\n{\n";
    for (std::string_view prop : props)
        text += "Set Piece=" + std::string(prop);
    return text + "}\n}\n";
}

inline std::string LayoutOfLayers(std::string_view name,
                                  std::initializer_list<std::string_view> layers) {
    std::string text = "CPlayfieldLayout\n{\nName=" + std::string(name) + "\nLayers=Array\n{\n";
    for (std::string_view layer : layers)
        text += std::string(layer);
    return text + "}\n}\n";
}

}  // namespace fixtures
