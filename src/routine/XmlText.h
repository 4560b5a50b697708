#pragma once

#include <QString>

#include <cmath>
#include <pugixml.hpp>

// Small readers of routine XML values: missing values read as "" and, as numbers, as 0.
namespace velmora::xmltext {

inline QString text(const pugi::xml_node& node) {
    return QString::fromUtf8(node.child_value());
}
inline QString childText(const pugi::xml_node& node, const char* name) {
    return QString::fromUtf8(node.child(name).child_value());
}
inline QString attr(const pugi::xml_node& node, const char* name) {
    return QString::fromUtf8(node.attribute(name).value());
}

// No value of a routine comes near this; larger ones are damage, and reading them as no
// number keeps every sum and product of routine values inside an int.
inline constexpr int maximumWholeNumber = 1000000;

// A whole number from a text: an integer, or a real with its fraction cut, of at most
// maximumWholeNumber either way; anything else (empty included) is 0. ok tells whether the
// text read as such a number.
inline int wholeNumber(const QString& value, bool* ok = nullptr) {
    const QString t = value.trimmed();
    bool good = false;
    int n = t.toInt(&good);
    if (!good) {
        const double d = t.toDouble(&good);
        n = good && std::isfinite(d) && std::abs(d) < 2.0e9 ? int(std::trunc(d)) : 0;
        good = good && std::isfinite(d) && std::abs(d) < 2.0e9;
    }
    if (good && (n > maximumWholeNumber || n < -maximumWholeNumber))
        good = false;
    if (ok)
        *ok = good;
    return good ? n : 0;
}
// The same for a raw text, without building a QString for plain integers.
inline int wholeNumber(const char* value, bool* ok = nullptr) {
    const char* p = value;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;
    const char* start = p;
    if (*p == '-' || *p == '+')
        ++p;
    long long n = 0;
    int digits = 0;
    while (*p >= '0' && *p <= '9' && digits < 10) {
        n = n * 10 + (*p - '0');
        ++p;
        ++digits;
    }
    const char* end = p;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;
    if (digits > 0 && *p == 0 && digits < 10 && n <= maximumWholeNumber) {
        if (ok)
            *ok = true;
        return int(*start == '-' ? -n : n);
    }
    (void)end;
    return wholeNumber(QString::fromUtf8(value), ok);
}
inline int childWhole(const pugi::xml_node& node, const char* name, bool* ok = nullptr) {
    return wholeNumber(node.child(name).child_value(), ok);
}
inline int attrWhole(const pugi::xml_node& node, const char* name, bool* ok = nullptr) {
    return wholeNumber(node.attribute(name).value(), ok);
}

inline double realNumber(const QString& value, bool* ok = nullptr) {
    bool good = false;
    const double d = value.trimmed().toDouble(&good);
    if (ok)
        *ok = good && std::isfinite(d);
    return good && std::isfinite(d) ? d : 0.0;
}

inline void setAttr(pugi::xml_node node, const char* name, const QString& value) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
        a = node.append_attribute(name);
    a.set_value(value.toUtf8().constData());
}
inline void setAttr(pugi::xml_node node, const char* name, int value) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
        a = node.append_attribute(name);
    a.set_value(value);
}

} // namespace velmora::xmltext
