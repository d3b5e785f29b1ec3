/*
 * Declares the dialogs that are made once at program start, a global pointer to each, and the
 * functions that create, free and find them. The classes declared here add nothing to QDialog but
 * a constructor, which sets the object name and the caption. Four more windows of the same set,
 * among them DlgDateArch and FormNewVers, come in through the included headers, so code that
 * includes this header reaches those too. The pointers are of use only between CreateAutoWindows
 * and DestroyAutoWindows.
 */
#pragma once

#include "app/tdlgdatearch.h"
#include "app/tformnewvers.h"
#include "app/tinsertclientdlg.h"
#include "app/tinsertzakazdlg.h"

#include <QDialog>

// A forward declaration is enough for the pointer declared below. Code that creates the window or
// calls its methods has to include its full header, as the creating code does.
class TFormInfo;

// The windows the program creates at start, after the main window, in this order. A window
// whose behaviour belongs to a later part of the program is, for now, its frame: class,
// name and caption.

class TDlgdateCh : public QDialog {
    Q_OBJECT
public:
    // The default null parent here and in the classes below is what lets the start-up code build
    // each window with no arguments. Without it the template that makes them would not compile for
    // that class.
    explicit TDlgdateCh(QWidget *parent = nullptr);
};

class TDlgGrUser : public QDialog {
    Q_OBJECT
public:
    explicit TDlgGrUser(QWidget *parent = nullptr);
};

class TFormAdmin : public QDialog {
    Q_OBJECT
public:
    explicit TFormAdmin(QWidget *parent = nullptr);
};

class TInsertForm : public QDialog {
    Q_OBJECT
public:
    explicit TInsertForm(QWidget *parent = nullptr);
};

class TFparamDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFparamDlg(QWidget *parent = nullptr);
};

class TFormEditF : public QDialog {
    Q_OBJECT
public:
    explicit TFormEditF(QWidget *parent = nullptr);
};

class TZagrZakaz : public QDialog {
    Q_OBJECT
public:
    explicit TZagrZakaz(QWidget *parent = nullptr);
};

class TInsertColor : public QDialog {
    Q_OBJECT
public:
    explicit TInsertColor(QWidget *parent = nullptr);
};

class TFormQStatus : public QDialog {
    Q_OBJECT
public:
    explicit TFormQStatus(QWidget *parent = nullptr);
};

class TFormQStatusAll : public QDialog {
    Q_OBJECT
public:
    explicit TFormQStatusAll(QWidget *parent = nullptr);
};

class TUserEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TUserEditForm(QWidget *parent = nullptr);
};

class TEditGroupForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditGroupForm(QWidget *parent = nullptr);
};

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);
};

class TFormUpLoad : public QDialog {
    Q_OBJECT
public:
    explicit TFormUpLoad(QWidget *parent = nullptr);
};

class TFormUpdate : public QDialog {
    Q_OBJECT
public:
    explicit TFormUpdate(QWidget *parent = nullptr);
};

class TFormZagrColor : public QDialog {
    Q_OBJECT
public:
    explicit TFormZagrColor(QWidget *parent = nullptr);
};

class TFormZagrFakt : public QDialog {
    Q_OBJECT
public:
    explicit TFormZagrFakt(QWidget *parent = nullptr);
};

class TOtchForm : public QDialog {
    Q_OBJECT
public:
    explicit TOtchForm(QWidget *parent = nullptr);
};

class TInsertFaktura : public QDialog {
    Q_OBJECT
public:
    explicit TInsertFaktura(QWidget *parent = nullptr);
};

// Its caption is shared with TFormNewDot, so a search by title could not tell the two windows
// apart.
class TZagrCalc : public QDialog {
    Q_OBJECT
public:
    explicit TZagrCalc(QWidget *parent = nullptr);
};

class TDlgSvgLoag : public QDialog {
    Q_OBJECT
public:
    explicit TDlgSvgLoag(QWidget *parent = nullptr);
};

class TFormPOnLine : public QDialog {
    Q_OBJECT
public:
    explicit TFormPOnLine(QWidget *parent = nullptr);
};

class TFormDBImages : public QDialog {
    Q_OBJECT
public:
    explicit TFormDBImages(QWidget *parent = nullptr);
};

class TFormPrintPar : public QDialog {
    Q_OBJECT
public:
    explicit TFormPrintPar(QWidget *parent = nullptr);
};

class TFormNewDot : public QDialog {
    Q_OBJECT
public:
    explicit TFormNewDot(QWidget *parent = nullptr);
};

// A class separate from TInsertColor although both show the same caption. The two have no common
// base but QDialog, so a change to one does not reach the other.
class TInsertColor1 : public QDialog {
    Q_OBJECT
public:
    explicit TInsertColor1(QWidget *parent = nullptr);
};

class TDlgUser : public QDialog {
    Q_OBJECT
public:
    explicit TDlgUser(QWidget *parent = nullptr);
};

// These are declarations only, and each needs exactly one definition in a source file. The pointer
// does not own its window: deleting through it would leave a dead entry in the list that
// DestroyAutoWindows frees, and the window would be deleted twice.
extern TDlgdateCh *DlgdateCh;
extern TDlgGrUser *DlgGrUser;
extern TFormAdmin *FormAdmin;
extern TInsertForm *InsertForm;
extern TFparamDlg *FparamDlg;
extern TFormEditF *FormEditF;
extern TZagrZakaz *ZagrZakaz;
extern TInsertColor *InsertColor;
extern TFormQStatus *FormQStatus;
extern TFormQStatusAll *FormQStatusAll;
extern TUserEditForm *UserEditForm;
extern TEditGroupForm *EditGroupForm;
extern TAboutBox *AboutBox;
extern TFormUpLoad *FormUpLoad;
extern TFormUpdate *FormUpdate;
extern TFormZagrColor *FormZagrColor;
extern TFormZagrFakt *FormZagrFakt;
extern TOtchForm *OtchForm;
extern TInsertFaktura *InsertFaktura;
extern TZagrCalc *ZagrCalc;
extern TDlgSvgLoag *DlgSvgLoag;
extern TFormPOnLine *FormPOnLine;
extern TFormDBImages *FormDBImages;
extern TFormPrintPar *FormPrintPar;
extern TFormNewDot *FormNewDot;
extern TInsertColor1 *InsertColor1;
// Works with the incomplete type as long as the pointer is only passed on or compared.
extern TFormInfo *FormInfo;
extern TDlgUser *DlgUser;

// Creates the 32 windows in their order; each lives until the program ends.
void CreateAutoWindows();
// Frees them at exit, in the reverse order.
void DestroyAutoWindows();
// The window created at start with that object name, or none.
QDialog *AutoWindow(const QString &name);
