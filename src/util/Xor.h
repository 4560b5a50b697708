#pragma once

#include <QString>

namespace velmora {

// The scrambler of the configuration cache: XOR with a prepared key on 16-bit code units,
// then the escape encoding, so the result is plain ASCII. Not encryption: it only keeps the
// cache from being read at a glance. All operations are pure.
class Xor {
public:
    Xor() = delete;

    // The built-in key text (a build setting).
    static QString defaultKey();

    static QString encryptData(const QString& text, const QString& key = defaultKey());
    static QString decryptData(const QString& text, const QString& key = defaultKey());

    // Unit i of data XOR unit (i mod key length) of key; data unchanged for an empty key.
    static QString xorCmd(const QString& data, const QString& key);
    // Reversed key without its first four units, followed by the fixed suffix.
    static QString processKey(const QString& key);
    // The text reversed.
    static QString processData(const QString& text);

    // escape and unescape of ECMA-262 Annex B.
    static QString escape(const QString& text);
    static QString unescape(const QString& text);
};

} // namespace velmora
