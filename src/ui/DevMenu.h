#pragma once
#include "platform/scene/Component.h"

// The developer menu (a development build only): one level forward or back,
// a wipe of all saved data, and the last run written as a replay. A toggle button outside the panel opens and
// closes it, so it can open the hidden panel again.
class DevMenu : public Component {
public:
    bool m_isOpened = false;

    void OnClickDevMenu();
    void OnClickNextLevel();
    void OnClickPrevLevel();
    void OnClickClearSave();
    void OnClickSaveReplay();

    static void RegisterType();
};
