#include "view/MainScreen.h"

#include "events/AppEvent.h"
#include "platform/Stage.h"

#include <QFontDatabase>

namespace velmora {

namespace {
// The PT Sans regular face of the system's font package.
constexpr const char* kAppFontFile = "/usr/share/fonts/truetype/paratype/PTS55F.ttf";
} // namespace

MainScreen::MainScreen() {
    setName(QStringLiteral("mainScreen"));
    QFontDatabase::addApplicationFont(QString::fromLatin1(kAppFontFile));
}

void MainScreen::onAddedToStage() {
    if (_shown)
        return;
    _shown = true;
    Stage* s = stage();
    s->addEventListener(this, Stage::RESIZE, [this](const Event&) { layout(); });
    s->addEventListener(this, AppEvent::LESSON, [this](const Event&) { layout(); });
    s->dispatchEvent(AppEvent(AppEvent::LESSON));
}

void MainScreen::layout() {
    Stage* s = stage();
    if (!s)
        return;
    Graphics& g = graphics();
    g.clear();
    g.beginFill(Qt::black);
    g.drawRect(0, 0, s->stageWidth(), s->stageHeight());
    g.endFill();
}

} // namespace velmora
