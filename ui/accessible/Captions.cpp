/*
 * Turns a caption with its "&" marks into plain words, and finds the key those marks give.
 */
#include "ui/accessible/Captions.h"

#include <QKeySequence>

QString WithoutAccessKeys(const QString& caption) {
    QString said;
    said.reserve(caption.size());
    for (qsizetype k = 0; k < caption.size(); ++k) {
        if (caption[k] == '&' && k + 1 < caption.size()) {
            ++k;  // the marked letter, or the second "&" of a pair
        } else if (caption[k] == '&') {
            // A lone "&" at the very end marks no letter and is dropped.
            continue;
        }
        said += caption[k];
    }
    return said;
}

QString AccessKeyOf(const QString& caption) {
    return QKeySequence::mnemonic(caption).toString(QKeySequence::PortableText);
}
