/*
 * Holds the global pointers to the program's start-up dialogs, builds the dialogs and frees them.
 * CreateAutoWindows passes each global to Make, which fills it and adds the new dialog to the one
 * list behind Created. That list stands for ownership, as the dialogs get no parent:
 * DestroyAutoWindows empties it from the end, and AutoWindow searches it by object name.
 * CreateAutoWindows has to run once, after the QApplication exists and before other code goes
 * through the globals.
 */
#include "app/autowindows.h"

#include "platform/tforminfo.h"

#include <QApplication>
#include <vector>

namespace {

// A local static is built on the first call, so the list is ready whenever it is first asked for.
// It holds plain pointers and frees nothing by itself: the dialogs go when DestroyAutoWindows
// deletes them.
std::vector<QDialog *> &Created()
{
    static std::vector<QDialog *> windows;
    return windows;
}

// T has to derive from QDialog and be constructible without arguments. The global is set only once
// the constructor has returned, so a dialog's own constructor still finds its global null, while
// the globals of the dialogs made before it can already be used.
template <typename T>
T *Make(T *&global)
{
    // No parent is given, so no parent widget deletes the dialog as well when DestroyAutoWindows
    // does.
    global = new T();
    Created().push_back(global);
    return global;
}

} // namespace

// This pointer and those below stay null until CreateAutoWindows reaches their line. Code that can
// run earlier, such as the constructor of a window made before, has to allow for that.
TDlgdateCh *DlgdateCh = nullptr;
TDlgGrUser *DlgGrUser = nullptr;
TFormAdmin *FormAdmin = nullptr;
TInsertForm *InsertForm = nullptr;
TFparamDlg *FparamDlg = nullptr;
TFormEditF *FormEditF = nullptr;
TZagrZakaz *ZagrZakaz = nullptr;
TInsertColor *InsertColor = nullptr;
TFormQStatus *FormQStatus = nullptr;
TFormQStatusAll *FormQStatusAll = nullptr;
TUserEditForm *UserEditForm = nullptr;
TEditGroupForm *EditGroupForm = nullptr;
TAboutBox *AboutBox = nullptr;
TFormUpLoad *FormUpLoad = nullptr;
TFormUpdate *FormUpdate = nullptr;
TFormZagrColor *FormZagrColor = nullptr;
TFormZagrFakt *FormZagrFakt = nullptr;
TOtchForm *OtchForm = nullptr;
TInsertFaktura *InsertFaktura = nullptr;
TZagrCalc *ZagrCalc = nullptr;
TDlgSvgLoag *DlgSvgLoag = nullptr;
TFormPOnLine *FormPOnLine = nullptr;
TFormDBImages *FormDBImages = nullptr;
TFormPrintPar *FormPrintPar = nullptr;
TFormNewDot *FormNewDot = nullptr;
TInsertColor1 *InsertColor1 = nullptr;
TFormInfo *FormInfo = nullptr;
TDlgUser *DlgUser = nullptr;

// This constructor and those below set the object name to the name of the global pointer, because
// AutoWindow finds a window by that text. A changed object name breaks the lookups that still ask
// for the old one.
TDlgdateCh::TDlgdateCh(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgdateCh"));
    setWindowTitle(QStringLiteral("Дата запуска в производство"));
}

TDlgGrUser::TDlgGrUser(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgGrUser"));
    setWindowTitle(QStringLiteral("Выбор группы пользователя"));
}

TFormAdmin::TFormAdmin(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormAdmin"));
    setWindowTitle(QStringLiteral("Администрирование"));
}

TInsertForm::TInsertForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InsertForm"));
    setWindowTitle(QStringLiteral("Формы"));
}

TFparamDlg::TFparamDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FparamDlg"));
    setWindowTitle(QStringLiteral("Параметры"));
}

TFormEditF::TFormEditF(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormEditF"));
    setWindowTitle(QStringLiteral("Дополнения"));
}

TZagrZakaz::TZagrZakaz(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZagrZakaz"));
    setWindowTitle(QStringLiteral("Загрузка заказа"));
}

TInsertColor::TInsertColor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InsertColor"));
    setWindowTitle(QStringLiteral("Добавить/Редактировать"));
}

TFormQStatus::TFormQStatus(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormQStatus"));
    setWindowTitle(QStringLiteral("Использование фактур"));
}

TFormQStatusAll::TFormQStatusAll(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormQStatusAll"));
    setWindowTitle(QStringLiteral("Изменить статус"));
}

TUserEditForm::TUserEditForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UserEditForm"));
    setWindowTitle(QStringLiteral("Пользователь"));
}

TEditGroupForm::TEditGroupForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EditGroupForm"));
    setWindowTitle(QStringLiteral("Группа"));
}

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("О программе"));
}

TFormUpLoad::TFormUpLoad(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormUpLoad"));
    setWindowTitle(QStringLiteral("Обновление данных сервера"));
}

TFormUpdate::TFormUpdate(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormUpdate"));
    setWindowTitle(QStringLiteral("Обновление"));
}

TFormZagrColor::TFormZagrColor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormZagrColor"));
    setWindowTitle(QStringLiteral("Загрузка цвета"));
}

TFormZagrFakt::TFormZagrFakt(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormZagrFakt"));
    setWindowTitle(QStringLiteral("Загрузка фактуры"));
}

TOtchForm::TOtchForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OtchForm"));
    setWindowTitle(QStringLiteral("Формирование отчетов"));
}

TInsertFaktura::TInsertFaktura(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InsertFaktura"));
    setWindowTitle(QStringLiteral("Параметры фактуры"));
}

// The caption is the same as that of FormNewDot, so the object name and not the title tells the
// two apart.
TZagrCalc::TZagrCalc(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZagrCalc"));
    setWindowTitle(QStringLiteral("Информация"));
}

TDlgSvgLoag::TDlgSvgLoag(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgSvgLoag"));
    setWindowTitle(QStringLiteral("Загрузка чертежа"));
}

TFormPOnLine::TFormPOnLine(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPOnLine"));
    setWindowTitle(QStringLiteral("Точка на прямой "));
}

TFormDBImages::TFormDBImages(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDBImages"));
    setWindowTitle(QStringLiteral("База изображений"));
}

TFormPrintPar::TFormPrintPar(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPrintPar"));
    setWindowTitle(QStringLiteral("Параметры печати"));
}

TFormNewDot::TFormNewDot(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormNewDot"));
    setWindowTitle(QStringLiteral("Информация"));
}

// Shares its caption with InsertColor but has a type, a global and an object name of its own.
// AutoWindow compares whole names, so "InsertColor" does not find this window.
TInsertColor1::TInsertColor1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InsertColor1"));
    setWindowTitle(QStringLiteral("Добавить/Редактировать"));
}

TDlgUser::TDlgUser(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgUser"));
    setWindowTitle(QStringLiteral("Авторизация"));
}

// The order of these calls is the order of construction, and with it the search order of
// AutoWindow and, reversed, the order of destruction. A window whose constructor uses another one
// has to stand after it.
void CreateAutoWindows()
{
    Make(DlgdateCh);
    Make(DlgDateArch);
    Make(DlgGrUser);
    Make(InsertZakazDlg);
    Make(FormAdmin);
    Make(InsertClientDlg);
    Make(InsertForm);
    Make(FparamDlg);
    Make(FormEditF);
    Make(ZagrZakaz);
    Make(FormNewVers);
    Make(InsertColor);
    Make(FormQStatus);
    Make(FormQStatusAll);
    Make(UserEditForm);
    Make(EditGroupForm);
    Make(AboutBox);
    Make(FormUpLoad);
    Make(FormUpdate);
    Make(FormZagrColor);
    Make(FormZagrFakt);
    Make(OtchForm);
    Make(InsertFaktura);
    Make(ZagrCalc);
    Make(DlgSvgLoag);
    Make(FormPOnLine);
    Make(FormDBImages);
    Make(FormPrintPar);
    Make(FormNewDot);
    Make(InsertColor1);
    Make(FormInfo);
    Make(DlgUser);
}

// Leaves the list empty, so a second call does nothing and AutoWindow finds nothing afterwards.
// The globals are not set back to null, so nothing may go through them after this call.
void DestroyAutoWindows()
{
    std::vector<QDialog *> &windows = Created();
    while (!windows.empty()) {
        // QDialog's destructor is virtual, so deleting through the base pointer runs the
        // destructor of the window's own class.
        delete windows.back();
        windows.pop_back();
    }
}

// The comparison is exact and minds the case: "AboutBox" finds the window, "aboutbox" gives null.
// Null also comes back before CreateAutoWindows has run, so callers have to test the result.
QDialog *AutoWindow(const QString &name)
{
    for (QDialog *window : Created())
        if (window->objectName() == name)
            return window;
    return nullptr;
}
