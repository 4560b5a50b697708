#include "platform/display/Stage.h"

#include "events/AppEvent.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/StageView.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QStringList>

#include <gtest/gtest.h>

using namespace velmora;

namespace {
QStringList gLog;

// Logs its hooks and checks that stage() is set while they run.
class Probe : public DisplayObject {
public:
    explicit Probe(const QString& name) { setName(name); }
    int clicks = 0;

protected:
    void onAddedToStage() override {
        gLog << "+" + name();
        EXPECT_NE(stage(), nullptr);
        stage()->addEventListener(this, AppEvent::PLAY,
                                  [this](const Event&) { gLog << "heard " + name(); });
    }
    void onRemovedFromStage() override {
        gLog << "-" + name();
        ASSERT_NE(stage(), nullptr);
        stage()->removeEventListeners(this);
    }
    QRectF boundingRect() const override { return {0, 0, 10, 10}; }
    void mousePressEvent(QGraphicsSceneMouseEvent*) override { ++clicks; }
};

// Adds a child of its own when it joins the stage.
class Builder : public DisplayObject {
protected:
    void onAddedToStage() override { addChild(new Probe("built")); }
};

void press(Stage& stage, QPointF at, QEvent::Type type = QEvent::GraphicsSceneMousePress) {
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(at);
    event.setButton(Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    QApplication::sendEvent(stage.scene(), &event);
}

struct StageTest : ::testing::Test {
    Stage stage;
    void SetUp() override { gLog.clear(); }
};
} // namespace

TEST_F(StageTest, SubtreeLearnsWhenItJoinsAndLeavesTheStageParentFirst) {
    auto* panel = new Probe("panel");
    panel->addChild(new Probe("button"));
    EXPECT_TRUE(gLog.isEmpty()); // not on the stage yet
    stage.addChild(panel);
    EXPECT_EQ(gLog, QStringList({"+panel", "+button"}));
    auto* late = panel->addChild(new Probe("late"));
    EXPECT_EQ(gLog.last(), "+late");
    EXPECT_EQ(late->stage(), &stage);

    gLog.clear();
    stage.dispatchEvent(AppEvent(AppEvent::PLAY));
    EXPECT_EQ(gLog, QStringList({"heard panel", "heard button", "heard late"}));

    gLog.clear();
    EXPECT_EQ(stage.removeChild(panel), panel);
    EXPECT_EQ(gLog, QStringList({"-panel", "-button", "-late"}));
    EXPECT_EQ(panel->stage(), nullptr);
    EXPECT_EQ(late->stage(), nullptr);
    EXPECT_EQ(panel->scene(), nullptr);
    gLog.clear();
    stage.dispatchEvent(AppEvent(AppEvent::PLAY)); // listeners went with the panel
    EXPECT_TRUE(gLog.isEmpty());
    EXPECT_EQ(stage.bus().listenerCount(), 0u);
    delete panel;
}

TEST_F(StageTest, ChildAddedByAHookIsToldOnce) {
    stage.addChild(new Builder);
    EXPECT_EQ(gLog, QStringList({"+built"}));
}

TEST_F(StageTest, DeletingAnObjectOnTheStageDropsItsListeners) {
    auto* panel = stage.addChild(new Probe("panel"));
    EXPECT_EQ(stage.bus().listenerCount(panel), 1u);
    delete panel;
    EXPECT_EQ(stage.bus().listenerCount(), 0u);
    stage.dispatchEvent(AppEvent(AppEvent::PLAY)); // must not reach freed memory
}

TEST_F(StageTest, NamedChildrenOrderAndReparenting) {
    auto* holder = stage.addChild(new DisplayObject);
    auto* a = holder->addChild(new Probe("clef"));
    auto* b = holder->addChild(new Probe("note0"));
    auto* c = new Probe("note1");
    holder->addChildAt(c, 1);
    EXPECT_EQ(holder->children(), (QList<QGraphicsItem*>{a, c, b}));
    EXPECT_EQ(holder->childByName("note1"), c);
    EXPECT_EQ(holder->childByName<Probe>("clef"), a);
    EXPECT_EQ(holder->childByName("missing"), nullptr);
    holder->addChild(a); // re-adding moves it on top
    EXPECT_EQ(holder->childAt(2), a);

    auto* other = stage.addChild(new DisplayObject);
    gLog.clear();
    other->addChild(b); // moving: leaves, then joins again
    EXPECT_EQ(gLog, QStringList({"-note0", "+note0"}));
    EXPECT_EQ(holder->numChildren(), 2);
    EXPECT_EQ(b->parentItem(), other);
    EXPECT_EQ(holder->removeChild(b), nullptr); // not its child any more
}

TEST_F(StageTest, ResizeIsDispatchedWithTheNewSize) {
    QList<QSize> sizes;
    stage.addEventListener(this, Stage::RESIZE, [&](const Event&) {
        sizes << QSize(stage.stageWidth(), stage.stageHeight());
    });
    stage.setSize(800, 600);
    stage.setSize(1024, 768);
    EXPECT_EQ(sizes, (QList<QSize>{{800, 600}, {1024, 768}}));
    EXPECT_EQ(stage.scene()->sceneRect(), QRectF(0, 0, 1024, 768));
}

TEST_F(StageTest, ViewKeepsTheStageTheSizeOfTheWindowAtOneToOne) {
    StageView view(stage);
    view.resize(900, 500);
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(stage.stageWidth(), 900);
    EXPECT_EQ(stage.stageHeight(), 500);
    EXPECT_TRUE(view.transform().isIdentity());
    EXPECT_EQ(view.mapToScene(QPoint(0, 0)), QPointF(0, 0));
}

TEST_F(StageTest, MouseChildrenSwitchBlocksPointerInputButStageStillHearsRelease) {
    stage.setSize(100, 100);
    auto* button = stage.addChild(new Probe("button"));
    int ups = 0;
    stage.addEventListener(this, Stage::MOUSE_UP, [&](const Event&) { ++ups; });
    press(stage, {5, 5});
    press(stage, {5, 5}, QEvent::GraphicsSceneMouseRelease);
    EXPECT_EQ(button->clicks, 1);
    stage.setMouseChildren(false);
    press(stage, {5, 5});
    press(stage, {5, 5}, QEvent::GraphicsSceneMouseRelease);
    EXPECT_EQ(button->clicks, 1);
    stage.setMouseChildren(true);
    press(stage, {5, 5});
    EXPECT_EQ(button->clicks, 2);
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(stage.mousePosition(), QPointF(5, 5));
}

TEST_F(StageTest, ScaleXAndScaleYAndSizeIncludeChildren) {
    DisplayObject board;
    board.graphics().beginFill(Qt::white);
    board.graphics().drawRect(0, 0, 100, 20);
    auto* child = board.addChild(new DisplayObject);
    child->graphics().beginFill(Qt::red);
    child->graphics().drawRect(0, 0, 10, 50);
    EXPECT_DOUBLE_EQ(board.width(), 100);
    EXPECT_DOUBLE_EQ(board.height(), 50);
    board.setScaleX(2);
    board.setScaleY(0.5);
    EXPECT_DOUBLE_EQ(board.width(), 200);
    EXPECT_DOUBLE_EQ(board.height(), 25);
    EXPECT_TRUE(board.setProperty("scaleX", 3.0) || board.scaleX() == 3.0);
    EXPECT_DOUBLE_EQ(board.scaleX(), 3);
}

TEST(StageView, TheFirstWindowFitsTheScreen) {
    struct Case {
        QSize available;
        QSize window;
    };
    const Case cases[] = {
        {{1920, 1050}, {1280, 800}}, // room for the default
        {{1280, 800}, {1280, 800}},  // just
        {{1024, 740}, {1008, 700}},  // a 1024 x 768 screen less its panel
        {{1280, 768}, {1264, 728}},  // too low only
        {{}, {1280, 800}},           // no screen known
    };
    for (const Case& c : cases)
        EXPECT_EQ(StageView::firstSize(c.available), c.window)
            << c.available.width() << "x" << c.available.height();
}
