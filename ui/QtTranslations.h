#pragma once

// Qt's own texts (the boxes' context menus, the file dialog) in Chinese, as
// the rest of the window is, whatever the system's language. The message
// boxes keep the button texts and captions the window gives them.
void InstallQtTranslations();
