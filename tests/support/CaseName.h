#pragma once
// Names of parameterised cases made from their own fields: letters and digits stay, every other
// byte is spelled out, so that ctest lists and filters them by a name one can type.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

inline std::string CaseNamePart(std::string_view text) {
    if (text.empty())
        return "Empty";
    std::string name;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            name += static_cast<char>(c);
            continue;
        }
        switch (c) {
        case ' ':
            name += "Sp";
            break;
        case '\r':
            name += "Cr";
            break;
        case '\n':
            name += "Lf";
            break;
        case '\t':
            name += "Tab";
            break;
        case '*':
            name += "Star";
            break;
        case '.':
            name += "Dot";
            break;
        case ',':
            name += "Comma";
            break;
        case '/':
            name += "Slash";
            break;
        case '-':
            name += "Minus";
            break;
        default: {
            char hex[4];
            std::snprintf(hex, sizeof hex, "x%02X", c);
            name += hex;
        }
        }
    }
    return name;
}

// The parts, each made readable, joined by underscores.
inline std::string CaseName(std::initializer_list<std::string_view> parts) {
    std::string name;
    for (std::string_view part : parts) {
        if (!name.empty())
            name += '_';
        name += CaseNamePart(part);
    }
    return name;
}
