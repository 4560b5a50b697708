#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace velmora {

// Builds ZIP archives in memory for tests (libzip): files stored or deflated, and folders.
class ZipBuilder {
public:
    ZipBuilder& addFile(const QString& name, const QByteArray& data, bool deflate = true);
    ZipBuilder& addFolder(const QString& name); // name without the trailing "/"
    // The archive bytes; empty when libzip failed.
    QByteArray build() const;

private:
    struct Item {
        QString name;
        QByteArray data;
        bool folder;
        bool deflate;
    };
    std::vector<Item> _items;
};

} // namespace velmora
