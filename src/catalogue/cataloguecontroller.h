#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
namespace app {
class OrderSession;
}

// The catalogue's commands: the exchange file in and out, the textures editor and the usage
// dialog. The header's texture lists follow every change of the catalogue.
class CatalogueController : public QObject {
    Q_OBJECT
public:
    // window: the parent of the dialogs and of the textures editor
    CatalogueController(app::OrderSession &session, QWidget &window);

    void N23Click();          // import of the catalogue file
    void BitBtn11Click();     // import of a name-keyed catalogue file
    void N19Click();          // export of the catalogue file
    void ToolButton57Click(); // export in the name-keyed layout
    void MenuFaktClick();     // the textures and colours editor
    void N9Click();           // which textures are in use
    QWidget *TextureEditor() const { return m_textureEditor; }

signals:
    void TextureEditorShown(bool shown); // one editor at a time: its menu entry waits

private:
    void ReopenTextureLists();

    app::OrderSession &m_session;
    QWidget &m_window;
    QPointer<QWidget> m_textureEditor;
};
