// Pictures of the additions dialog on chosen pages in one interface language, for looking at it
// without a pointer: each picture is the dialog's own rendering, written as <page>.png.
#include "additions/editfrules.h"
#include "additions/editfpresets.h"
#include "additions/tformeditf.h"
#include "texts/textapply.h"
#include "texts/texttable.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: editfgrab <language 0-4> <picture folder> <page>...\n");
        return 2;
    }
    const int lang = QString::fromLocal8Bit(argv[1]).toInt();
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outDir);
    std::vector<QString> messages(texts::MessageSlotCount);
    for (const auto &[slot, text] : texts::MessageTexts(texts::EmbeddedTable("messages"), lang))
        messages[static_cast<std::size_t>(slot)] = text;
    // a 300 x 400 room: the selectors run over its four corners
    EditFInputs inputs;
    inputs.contours = {{{0, 0}, {0, 400}, {300, 400}, {300, 0}}};
    inputs.indentText = messages[84];
    for (int k = 3; k < argc; ++k) {
        const int page = QString::fromLocal8Bit(argv[k]).toInt();
        additions::EditFState state;
        additions::FollowPlan(state, 4, {messages[61].toStdString()});
        additions::ResetForAdd(state, 1, {messages[59].toStdString(), messages[60].toStdString()});
        state.PageControl2 = page;
        if (page == additions::SidePolygonPage) {
            state.EditF8_N = std::to_string(5); // a literal trips a false -Wrestrict of g++ 12
            additions::RebuildSidesTree(state);
        }
        TFormEditF dialog(state, inputs, nullptr);
        texts::ApplyWindowTexts(
            &dialog, texts::EmbeddedTable("additionsdialog"), lang,
            [&messages](int slot) { return messages[static_cast<std::size_t>(slot)]; });
        dialog.show();
        QApplication::processEvents();
        dialog.grab().save(QStringLiteral("%1/%2.png").arg(outDir).arg(page));
        dialog.hide();
    }
    return 0;
}
