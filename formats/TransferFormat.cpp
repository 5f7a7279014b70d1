/*
 * Scans the bytes as views, copying nothing, and decides at the first line with content.
 */
#include "formats/TransferFormat.h"

QByteArrayView WithoutBom(QByteArrayView bytes) {
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

TransferFormat DetectFormat(QByteArrayView bytes) {
    QByteArrayView rest = WithoutBom(bytes);
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf('\n');
        // Trimming also takes off the CR of a CRLF line end, so "begin:vcard\r" still matches.
        const QByteArrayView line = (end < 0 ? rest : rest.first(end)).trimmed();
        if (!line.isEmpty()) {
            return line.compare("BEGIN:VCARD", Qt::CaseInsensitive) == 0 ? TransferFormat::VCard
                                                                         : TransferFormat::Csv;
        }
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
    }
    // Reached only when the input is empty or all blank.
    return TransferFormat::Csv;
}
