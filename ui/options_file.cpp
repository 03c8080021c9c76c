/*
 * Writes one key=value line for the expert-opponents option and reads it back, keeping the default
 * for any line it does not recognise; the last valid line wins.
 */
#include "ui/options_file.h"

#include <QList>

namespace ujoui {

QByteArray OptionsText(const Options& options) {
    return QByteArray("ExpertOpponents=") + (options.expertOpponents ? "1" : "0") + "\n";
}

Options ParseOptions(const QByteArray& text) {
    Options options;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        const qsizetype eq = line.indexOf('=');
        // Skips lines without '=' and lines with an empty key such as "=1".
        if (eq <= 0) continue;
        const QByteArray key = line.left(eq).trimmed(), value = line.mid(eq + 1).trimmed();
        if (key == "ExpertOpponents" && (value == "0" || value == "1")) {
            options.expertOpponents = value == "1";
        }
    }
    return options;
}

}  // namespace ujoui
