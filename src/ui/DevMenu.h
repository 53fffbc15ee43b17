#pragma once
#include "platform/scene/Component.h"

// The developer menu (a development build only): one level forward or back,
// and a wipe of all saved data. A toggle button outside the panel opens and
// closes it, so it can open the hidden panel again.
class DevMenu : public Component {
public:
    bool m_isOpened = false;

    void OnClickDevMenu();
    void OnClickNextLevel();
    void OnClickPrevLevel();
    void OnClickClearSave();

    static void RegisterType();
};
