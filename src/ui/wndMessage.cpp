/*
 * Opens a message window with the caller's text and registers its OK handler.
 */
#include "ui/wndMessage.h"

#include "platform/scene/TypeBuilder.h"
#include "platform/ui/TextLabel.h"

void wndMessage::Show(const std::string& message) {
    // Qualified because this class's Show hides the base one.
    Window::Show(true);
    if (TextLabel* t = m_text.Get()) t->text(message);
}

void wndMessage::RegisterType() {
    TypeRegistry::Instance()
        .Register<wndMessage, Window>("wndMessage")
        .Field("m_text", &wndMessage::m_text)
        .Method("onClickOK", &wndMessage::onClickOK);
}
