#include "util/Xor.h"

#include "config/BuildConfig.h"

#include <algorithm>

namespace velmora {

namespace {
// Characters that escape leaves as they are.
bool isEscapeSafe(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'@' || c == u'*' || c == u'_' || c == u'+' || c == u'-' || c == u'.' || c == u'/';
}

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// Value of n hexadecimal digits at text[from], or -1.
int hexAt(const QString& text, qsizetype from, int n) {
    if (from + n > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < n; ++i) {
        const int d = hexValue(text[from + i].unicode());
        if (d < 0)
            return -1;
        value = value * 16 + d;
    }
    return value;
}
} // namespace

QString Xor::defaultKey() {
    return QStringLiteral(VELMORA_XOR_KEY);
}

QString Xor::processData(const QString& text) {
    QString reversed = text;
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

QString Xor::processKey(const QString& key) {
    QString prepared = processData(key);
    prepared.chop(std::min<qsizetype>(4, prepared.size()));
    return prepared + QStringLiteral(VELMORA_XOR_SUFFIX);
}

QString Xor::xorCmd(const QString& data, const QString& key) {
    if (key.isEmpty())
        return data;
    QString result(data.size(), QChar());
    for (qsizetype i = 0; i < data.size(); ++i)
        result[i] = QChar(char16_t(data[i].unicode() ^ key[i % key.size()].unicode()));
    return result;
}

QString Xor::encryptData(const QString& text, const QString& key) {
    return escape(xorCmd(processData(text), processKey(key)));
}

QString Xor::decryptData(const QString& text, const QString& key) {
    return processData(xorCmd(unescape(text), processKey(key)));
}

QString Xor::escape(const QString& text) {
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size() * 3);
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (isEscapeSafe(c)) {
            out.append(qc);
        } else if (c < 256) {
            out.append(QLatin1Char('%'));
            out.append(QLatin1Char(digits[c >> 4]));
            out.append(QLatin1Char(digits[c & 15]));
        } else {
            out.append(QStringLiteral("%u"));
            for (int shift = 12; shift >= 0; shift -= 4)
                out.append(QLatin1Char(digits[(c >> shift) & 15]));
        }
    }
    return out;
}

QString Xor::unescape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('%')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('u')) {
                const int v = hexAt(text, i + 2, 4);
                if (v >= 0) {
                    out.append(QChar(char16_t(v)));
                    i += 5;
                    continue;
                }
            }
            const int v = hexAt(text, i + 1, 2);
            if (v >= 0) {
                out.append(QChar(char16_t(v)));
                i += 2;
                continue;
            }
        }
        out.append(text[i]);
    }
    return out;
}

} // namespace velmora
