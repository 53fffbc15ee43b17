// The last step of a durable save in the browser: the renamed file lives in
// the page's memory until the folder is copied into IndexedDB. The copy
// finishes after this returns; a failed one is said on the console.
#include "platform/prefs/FileOps.h"
#include "platform/web/BrowserPage.h"

bool FileOps::SyncDirectory(const std::string& /*dir*/) {
    BrowserPage::SyncStorage();
    return true;
}
