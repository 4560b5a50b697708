#include "util/Proxy.h"

#include <QString>

#include <gtest/gtest.h>

using namespace velmora;

namespace {
struct Menu {
    QString last;
    int onRow(const QString& label, int row) {
        last = label + QString::number(row);
        return row * 10;
    }
    int onPlain(int row) { return row + 1; }
};
} // namespace

TEST(Proxy, AppendsTheBoundValuesAfterTheCallArguments) {
    Menu menu;
    auto second = Proxy::create(&menu, &Menu::onRow, 2);
    EXPECT_EQ(second(QString("row")), 20);
    EXPECT_EQ(menu.last, "row2");
    auto noExtra = Proxy::create(&menu, &Menu::onPlain);
    EXPECT_EQ(noExtra(4), 5);
    auto allBound = Proxy::create(&menu, &Menu::onRow, QString("x"), 7);
    EXPECT_EQ(allBound(), 70);
    EXPECT_EQ(menu.last, "x7");
}
