// The small windows of the users area that no command of this edition shows: the user-group
// choice, the login, the user group, and the two progress windows of a server update.
#include "catalogueui.h"
#include "windowfixture.h"

#include "catalogue/tdlggruser.h"
#include "catalogue/tdlguser.h"
#include "catalogue/teditgroupform.h"
#include "catalogue/tformupdate.h"
#include "catalogue/tformupload.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

using catalogue::TDlgGrUser;
using catalogue::TDlgUser;
using catalogue::TEditGroupForm;
using catalogue::TFormUpdate;
using catalogue::TFormUpLoad;

// The literals below are read as UTF-8 whatever the locale, so Cyrillic texts compare letter for
// letter with what the windows show.
QString Utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// The label a form layout shows beside a box.
QString LabelOf(QWidget *box)
{
    // The climb starts at the box's own parent and widens by one ancestor at a time, because the
    // layout holding the box may sit on a nested panel. labelForField gives null for a box that a
    // layout does not hold, so such layouts are passed over. With no label found at all the result
    // is an empty string, which fails the comparison in the caller.
    for (QWidget *parent = box->parentWidget(); parent; parent = parent->parentWidget())
        for (auto *form : parent->findChildren<QFormLayout *>())
            if (auto *label = qobject_cast<QLabel *>(form->labelForField(box)))
                return label->text();
    return {};
}

// Writes to `checked` only when a button is checked, so the caller must give it a starting value
// that is no valid index. The texts come in the order the buttons were added to the group, and
// buttons nested deeper are left out.
QStringList RadioTexts(const QGroupBox *group, int *checked)
{
    QStringList texts;
    const QList<QRadioButton *> items =
        group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < items.size(); ++i) {
        texts << items[i]->text();
        if (items[i]->isChecked())
            *checked = i;
    }
    return texts;
}

// The control of that name typed into as a user types.
QString Typed(QDialog &dialog, const char *box, const char *keys)
{
    // The box is emptied first because it may open with a text, as LogUser does with "Admin". Key
    // events are sent instead of calling setText, since an apostrophe dropped at the keyboard
    // would get past a check that sets the text directly.
    auto *edit = Named<QLineEdit>(&dialog, box);
    edit->clear();
    QTest::keyClicks(edit, QString::fromUtf8(keys));
    return edit->text();
}

TEST(SmallDialogs, ShowTheirRussianTextsAndNames)
{
    TDlgGrUser groups(nullptr);
    EXPECT_EQ(groups.objectName(), "DlgGrUser");
    EXPECT_EQ(groups.windowTitle(), Utf8("Выбор группы пользователя"));
    EXPECT_EQ(Named<QCheckBox>(&groups, "CheckBox")->text(), Utf8("Все группы"));
    EXPECT_EQ(Named<QListWidget>(&groups, "CheckList")->count(), 0);
    EXPECT_EQ(groups.OKBtn->text(), "OK");
    EXPECT_EQ(groups.CancelBtn->text(), Utf8("Отмена"));

    TDlgUser login(nullptr);
    EXPECT_EQ(login.objectName(), "DlgUser");
    EXPECT_EQ(login.windowTitle(), Utf8("Авторизация"));
    EXPECT_EQ(Named<QLineEdit>(&login, "LogUser")->text(), "Admin");
    EXPECT_EQ(LabelOf(login.LogUser), Utf8("Логин"));
    EXPECT_EQ(LabelOf(Named<QLineEdit>(&login, "EditPass")), Utf8("Пароль"));
    EXPECT_EQ(login.EditPass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(login.EditPass->maxLength(), 16);
    EXPECT_EQ(Named<QPushButton>(&login, "OKBtn")->text(), "OK");
    EXPECT_EQ(Named<QPushButton>(&login, "CancelBtn")->text(), Utf8("Отмена"));

    TEditGroupForm group(nullptr);
    EXPECT_EQ(group.objectName(), "EditGroupForm");
    EXPECT_EQ(group.windowTitle(), Utf8("Группа"));
    EXPECT_EQ(LabelOf(Named<QLineEdit>(&group, "EditName")), Utf8("Наименование"));
    EXPECT_EQ(Named<QGroupBox>(&group, "RadioGroup")->title(), Utf8("Профиль"));
    // RadioTexts leaves -1 in place when nothing is checked, so the later comparison with 0 proves
    // that the first profile is chosen from the start.
    int checked = -1;
    EXPECT_EQ(RadioTexts(group.RadioGroup, &checked),
              QStringList({Utf8("Администратор"), Utf8("Главный менеджер"), Utf8("Менеджер"),
                           Utf8("Клиент")}));
    EXPECT_EQ(checked, 0);
    EXPECT_EQ(Named<QPushButton>(&group, "Button1")->text(), Utf8("ОК")); // Cyrillic letters
    EXPECT_EQ(Named<QPushButton>(&group, "Button2")->text(), Utf8("Отмена"));
}

TEST(SmallDialogs, TheirBoxesDropATypedApostrophe)
{
    TDlgUser login(nullptr);
    EXPECT_EQ(Typed(login, "LogUser", "O'Ne'il"), "ONeil");
    EXPECT_EQ(Typed(login, "EditPass", "p'w"), "pw");
    TEditGroupForm group(nullptr);
    EXPECT_EQ(Typed(group, "EditName", "Dealers 'South'"), "Dealers South");
}

TEST(SmallDialogs, AllGroupsSetsEveryItemToItsOwnState)
{
    TDlgGrUser dialog(nullptr);
    // setChecked emits no clicked signal, so the handler is called by hand after it. Further down,
    // click() is used instead and goes through the connection a user's click takes.
    dialog.CheckBox->setChecked(true);
    dialog.CheckBoxClick(); // an empty list: nothing to set, nothing else moves
    EXPECT_EQ(dialog.CheckList->count(), 0);
    EXPECT_TRUE(dialog.CheckBox->isChecked());

    dialog.CheckBox->setChecked(false);
    for (const char *name : {"Admins", "Dealers", "Managers"}) {
        auto *item = new QListWidgetItem(QString::fromLatin1(name), dialog.CheckList);
        item->setCheckState(Qt::Unchecked);
    }
    // One checked item among three gives "-+-" to begin with. The expected "+++" then tells
    // setting from flipping: a handler that inverted each item would give "+-+".
    dialog.CheckList->item(1)->setCheckState(Qt::Checked);
    auto states = [&dialog] {
        QString marks;
        for (int i = 0; i < dialog.CheckList->count(); ++i)
            marks += dialog.CheckList->item(i)->checkState() == Qt::Checked ? '+' : '-';
        return marks;
    };
    dialog.CheckBox->setChecked(true);
    dialog.CheckBoxClick();
    EXPECT_EQ(states(), "+++");
    dialog.CheckBox->click(); // the user's click clears them all
    EXPECT_FALSE(dialog.CheckBox->isChecked());
    EXPECT_EQ(states(), "---");
}

// A dialog run modally and closed by one of its buttons.
struct ButtonCase {
    const char *name;
    // A factory rather than a dialog: the rows are built outside the test body, while a widget
    // needs a running QApplication. It also gives each test a fresh dialog of its own.
    std::function<std::unique_ptr<QDialog>()> make;
    const char *button;
    int result;
};

class SmallDialogButtons : public testing::TestWithParam<ButtonCase> {};

TEST_P(SmallDialogButtons, CloseWithTheirResult)
{
    const ButtonCase &c = GetParam();
    std::unique_ptr<QDialog> dialog = c.make();
    const char *button = c.button;
    // The click has to be arranged before exec, which blocks in its own event loop until the
    // dialog closes. Placed after exec it would never be reached, and the test would hang.
    Answer(dialog.get(), [&dialog, button] {
        Named<QPushButton>(dialog.get(), button)->click();
    });
    EXPECT_EQ(dialog->exec(), c.result);
    EXPECT_FALSE(dialog->isVisible());
}

// The returned function owns nothing until it is called. The pointer to T turns into a pointer to
// QDialog, whose virtual destructor still destroys the whole window.
template <class T>
std::function<std::unique_ptr<QDialog>()> Make()
{
    return [] { return std::make_unique<T>(nullptr); };
}

// As Make, for windows whose constructor also takes the texts. The language number is captured by
// value because the lambda outlives this call, and the texts are built only when the test asks for
// its window.
template <class T>
std::function<std::unique_ptr<QDialog>()> MakeInLanguage(int lang)
{
    return [lang] { return std::make_unique<T>(Texts(lang), nullptr); };
}

// TFormUpLoad has no row here: its button leaves the window open, so exec would not return. Row
// names become part of the test names, which is why they are unique and hold only letters.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, SmallDialogButtons,
    testing::Values(
        ButtonCase{"groupChoiceOk", Make<TDlgGrUser>(), "OKBtn", QDialog::Accepted},
        ButtonCase{"groupChoiceCancel", Make<TDlgGrUser>(), "CancelBtn", QDialog::Rejected},
        ButtonCase{"loginOk", Make<TDlgUser>(), "OKBtn", QDialog::Accepted},
        ButtonCase{"loginCancel", Make<TDlgUser>(), "CancelBtn", QDialog::Rejected},
        ButtonCase{"groupOk", Make<TEditGroupForm>(), "Button1", QDialog::Accepted},
        ButtonCase{"groupCancel", Make<TEditGroupForm>(), "Button2", QDialog::Rejected},
        ButtonCase{"updateCancel", MakeInLanguage<TFormUpdate>(2), "Button1",
                   QDialog::Rejected}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(SmallDialogs, TheServerUpdateWindowsCancelDoesNothing)
{
    // Shown with show() and not exec(), because the click is expected to leave the window open and
    // a modal loop would then never end. The bar standing at 50 and the empty label are the state
    // after the click.
    TFormUpLoad upload(Texts(0), nullptr);
    upload.show();
    upload.Button1->click();
    EXPECT_TRUE(upload.isVisible());
    EXPECT_EQ(upload.ProgressBar->value(), 50);
    EXPECT_TRUE(upload.Label->text().isEmpty());
    // alignment() is a set of flags, so only the horizontal bit is tested and the vertical one may
    // be anything.
    EXPECT_TRUE(upload.Label->alignment() & Qt::AlignHCenter);
}

// One language for both progress windows. `lang` is the number handed to Texts, running from 0 for
// Russian to 4 for Spanish, and the two groups of strings belong to the upload and the update
// window in that order.
struct ProgressTextCase {
    const char *name;
    int lang;
    const char *uploadCaption, *uploadButton;
    const char *updateCaption, *updateLabel, *updateButton;
};

class ProgressWindowTexts : public testing::TestWithParam<ProgressTextCase> {};

TEST_P(ProgressWindowTexts, FollowTheLanguage)
{
    const ProgressTextCase &c = GetParam();
    TFormUpLoad upload(Texts(c.lang), nullptr);
    EXPECT_EQ(upload.objectName(), "FormUpLoad");
    EXPECT_EQ(upload.windowTitle(), Utf8(c.uploadCaption));
    EXPECT_EQ(Named<QPushButton>(&upload, "Button1")->text(), Utf8(c.uploadButton));
    // Only the presence of the label and the bar under these object names is checked here, as
    // neither shows a text that changes with the language.
    EXPECT_NE(Named<QLabel>(&upload, "Label"), nullptr);
    EXPECT_NE(Named<QProgressBar>(&upload, "ProgressBar"), nullptr);
    TFormUpdate update(Texts(c.lang), nullptr);
    EXPECT_EQ(update.objectName(), "FormUpdate");
    EXPECT_EQ(update.windowTitle(), Utf8(c.updateCaption));
    EXPECT_EQ(Named<QLabel>(&update, "Label")->text(), Utf8(c.updateLabel));
    EXPECT_EQ(Named<QPushButton>(&update, "Button1")->text(), Utf8(c.updateButton));
    EXPECT_NE(Named<QProgressBar>(&update, "ProgressBar1"), nullptr);
}

// The strings are compared exactly, odd spelling included. The blank at the end of the Spanish
// upload caption and the small first letter of its update caption are part of what is expected, so
// tidying either one here makes the row fail. Italian is the one row in which the update label
// differs from "Label".
INSTANTIATE_TEST_SUITE_P(
    Catalogue, ProgressWindowTexts,
    testing::Values(
        ProgressTextCase{"russian", 0, "Обновление данных сервера", "Отмена", "Обновление",
                         "Label", "Отмена"},
        ProgressTextCase{"english", 1, "Update of servers data", "Cancel", "Update", "Label",
                         "Cancel"},
        ProgressTextCase{"italian", 2, "Aggiornamento dei dati di server", "Cancella",
                         "Aggiornare", "Etichetta", "Cancella"},
        ProgressTextCase{"french", 3, "Renouveller des donnees de serveurs", "Annuler",
                         "Renouveller", "Label", "Annuler"},
        ProgressTextCase{"spanish", 4, "Actualizacion de servidores de datos ", "Cancelar",
                         "actualizacion", "Label", "Cancelar"}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
