#pragma once

#include "platform/display/DisplayObject.h"

#include <functional>

namespace velmora {

class ConnectivityProbe;
class MainScreen;
class StartupPanel;

// The application root. When it joins the stage it records the start-up facts in
// AppSettings and adds the protocol probe; then it drives the start-up chain: PROTOCOL shows
// the start-up panel, CONFIG_READY starts the content store, the first CONTENT_LOADED
// replaces the panel by the playback controller and the main screen and later ones go back to the
// first routine.
class VelmoraViolin : public DisplayObject {
    Q_OBJECT

public:
    // Builds the playback controller at the first content load.
    using PlayerFactory = std::function<DisplayObject*()>;

    // With the application's PlayerController.
    VelmoraViolin();
    explicit VelmoraViolin(PlayerFactory playerFactory);

    ConnectivityProbe* probe() const { return _probe; }
    StartupPanel* startupPanel() const { return _startupPanel; }
    DisplayObject* player() const { return _player; }
    MainScreen* mainScreen() const { return _mainScreen; }

protected:
    void onAddedToStage() override;

private:
    void recordStartupFacts();
    void onProtocol();
    void onConfigReady();
    void onContentLoaded();

    PlayerFactory _playerFactory;
    bool _started = false;
    ConnectivityProbe* _probe = nullptr;
    StartupPanel* _startupPanel = nullptr;
    DisplayObject* _player = nullptr;
    MainScreen* _mainScreen = nullptr;
};

} // namespace velmora
