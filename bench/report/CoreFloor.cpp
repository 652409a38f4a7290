// What any QtCore program pays before it can draw the sheet: start under a QCoreApplication, read
// fontconfig's configuration and find the sheet's two faces, as the program does. It draws and
// writes nothing, so the program's own work is what --pdf takes beyond it.
#include <QCoreApplication>
#include <fontconfig/fontconfig.h>

namespace {
bool Find(const char* family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pattern)
        return false;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    FcPatternDestroy(match);
    return true;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (FcInit() != FcTrue)
        return 1;
    return Find("Liberation Mono") && Find("Liberation Sans") ? 0 : 1;
}
