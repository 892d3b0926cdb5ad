#pragma once
// What a project window offers the panels inside it: alerts on the window, the menu commands a
// panel carries out, and which view the centre shows. Panels know their window only through this,
// so a panel never depends on how the window is built.

#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace lk {

class PanelHost {
public:
    enum CentreView { AtlasView = 0, PreviewView = 1, CharacterSelectionView = 2 };
    // Menu commands whose work lives in a panel.
    enum class Command { LoadFont, BiggerFont, SmallerFont, ShowFonts };

    // The window itself: the parent of the dialogs a panel opens.
    virtual QWidget* hostWindow() = 0;
    // An alert on the window with one "OK" button; it does not block.
    virtual void showAlert(const QString& title, const QString& text) = 0;
    // The command becomes enabled (outside viewing mode) and runs f.
    virtual void provideCommand(Command command, std::function<void()> f) = 0;
    // f runs after every switch of the centre view, for as long as receiver lives.
    virtual void whenCentreViewShown(QObject* receiver, std::function<void(CentreView)> f) = 0;

protected:
    ~PanelHost() = default;
};

} // namespace lk
