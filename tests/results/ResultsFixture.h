#pragma once
// Levels, classes, students and annual averages seeded straight into the year database for the
// tests of the class and level pickers, the end-of-year lists and the student lists; the pickers
// driven as the menu opens them; readers of the printouts (page model, PDF text) and of the
// workbooks (openpyxl).

#include "DbTest.h"

#include "TALVENFonctionsU.h"

#include "../workbook/SpreadsheetReader.h"

#include "Dialogs.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "QuickRep.h"
#include "ReportPreview.h"
#include "ResultsMenu.h"
#include "TQDataModuleU.h"
#include "selectclsU.h"
#include "selectnivU.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>

class ResultsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        MenuRegistry::Clear();
        RegisterResultsForms();
        DonnerTousLesDroits();  // the menu items that open the pickers and lists
        Exec(QStringLiteral("INSERT INTO section(id, code, libelle, id_langue) VALUES(1, 'FR', 'Francophone', 1), "
                            "(2, 'EN', 'Anglophone', 2)"));
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TQRPreview*>(w)) delete w;
        MenuRegistry::Clear();
        DbTest::TearDown();
    }

    // A level of section 1 unless said; thresholds as given in `extra` ("moyenne_min = 8, ...").
    void AddLevel(const QString& code, const QString& nom, int ordre, const QString& extra = QString(), int section = 1)
    {
        Exec(QStringLiteral("INSERT INTO niveau(code, nom, ordre, id_section) VALUES('%1', '%2', %3, %4)")
                 .arg(code, nom)
                 .arg(ordre)
                 .arg(section));
        if (!extra.isEmpty()) Exec(QStringLiteral("UPDATE niveau SET %1 WHERE code = '%2'").arg(extra, code));
    }
    void AddClass(const QString& code, const QString& niveau, const QString& langue = QStringLiteral("FR"),
                  const QString& lib = QString())
    {
        Exec(QStringLiteral("INSERT INTO classe(code, lib, niv, id_langue) VALUES('%1', '%2', '%3', "
                            "(SELECT id FROM langue WHERE code = '%4'))")
                 .arg(code, lib.isEmpty() ? QStringLiteral("Classe ") + code : lib, niveau, langue));
    }
    void AddStudent(const QString& mat, const QString& nom, const QString& pnom, const QString& classe,
                    const QString& sexe = QStringLiteral("M"), const QString& exclu = QStringLiteral("0"),
                    const QString& dnais = QStringLiteral("2010-05-01"))
    {
        Exec(QStringLiteral("INSERT INTO personne(mat, nom, pnom, tel) VALUES('%1', '%2', '%3', '6990%1')").arg(mat, nom, pnom));
        Exec(QStringLiteral("INSERT INTO eleve(mat, idclasse, sexe, exclu, en_regle, dnais, lnais) "
                            "VALUES('%1', '%2', %3, '%4', '1', '%5', 'Yaoundé')")
                 .arg(mat, classe, sexe.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + sexe + QLatin1Char('\''), exclu,
                      dnais));
    }
    void Annual(const QString& mat, double moyenne)
    {
        Exec(QStringLiteral("INSERT INTO moyenne_an(eleve, moyenne, classe) VALUES('%1', %2, '%3')")
                 .arg(mat)
                 .arg(moyenne)
                 .arg(moyenne >= 0 ? QStringLiteral("1") : QStringLiteral("0")));
    }
    // Unjustified absences that pass any conduct threshold of the fixtures.
    void BadConduct(const QString& mat) { Exec(QStringLiteral("INSERT INTO absenceelv(eleve, `sequence`, heures, justifie) VALUES('%1', '1', 40, 0)").arg(mat)); }

    // Opens the class picker from a menu item and picks the class.
    void PickClass(const QString& item, const QString& code, bool excel = false, bool apercu = true)
    {
        DialogTest::OnForm(QStringLiteral("TSelectCls"), [code, excel, apercu](QDialog* d) {
            auto* p = static_cast<TSelectCls*>(d);
            p->CheckBoxExportVersExcel->setChecked(excel);
            p->CheckBox1->setChecked(apercu);
            p->DBGrid1DblClick(RowOf(p->ClientDataSet1.get(), code));
            return int(mrClose);
        });
        Open(item);
    }
    // Opens the level picker from a menu item and picks the level.
    void PickLevel(const QString& item, const QString& code, bool excel = false)
    {
        DialogTest::OnForm(QStringLiteral("TSelectNiv"), [code, excel](QDialog* d) {
            auto* p = static_cast<TSelectNiv*>(d);
            p->CheckBoxExportVersExcel->setChecked(excel);
            p->Dbgrid1DblClick(RowOf(p->ClientDataSet1.get(), code));
            return int(mrClose);
        });
        Open(item);
    }
    void Open(const QString& item)
    {
        TMenuContext context;
        ASSERT_TRUE(MenuRegistry::Open(item, context)) << item.toStdString();
    }
    static int RowOf(TDataSet* d, const QString& code)
    {
        if (!d) return -1;
        int row = 0;
        for (d->First(); !d->Eof(); d->Next(), ++row)
            if (d->FieldByName(QStringLiteral("code")).AsString() == code) return row;
        ADD_FAILURE() << "no row " << code.toStdString();
        return -1;
    }

    // Every modal preview: its pages kept, saved as a PDF file (preview1.pdf, preview2.pdf ...).
    void CapturePreviews()
    {
        DialogTest::OnForm(QStringLiteral("TQRPreview"), [this](QDialog* d) {
            auto* p = static_cast<TQRPreview*>(d);
            Pages << p->Pages();
            const QString path = Dir.filePath(QStringLiteral("preview%1.pdf").arg(Pages.size()));
            p->SaveAsPdf(path);
            Pdfs << path;
            return int(mrOk);
        });
    }
    static QString PdfText(const QString& path)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        p.waitForFinished(-1);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The text of the last preview's PDF.
    QString LastPdf() const { return Pdfs.isEmpty() ? QString() : PdfText(Pdfs.last()); }
    // The texts of the items of that name in a page model, page after page.
    static QStringList Texts(const TQRPageModel& m, const QString& name)
    {
        QStringList r;
        for (const TQRPreparedPage& page : m.Pages)
            for (const TQRPageItem* it : page.FindAll(name)) r << it->Text;
        return r;
    }
    // The matricules (words made of capitals and digits from the list given) found in a text.
    static QStringList Found(const QString& text, const QStringList& candidates)
    {
        QStringList r;
        for (const QString& c : candidates)
            if (text.contains(QRegularExpression(QStringLiteral("\\b") + QRegularExpression::escape(c) + QStringLiteral("\\b")))) r << c;
        return r;
    }

    // The workbooks of an export go to a folder of their own.
    QString ExportFolder()
    {
        const QString f = Dir.filePath(QStringLiteral("export%1").arg(++exports_));
        QDir().mkpath(f);
        DialogTest::AnswerPath(f);
        return f;
    }
    static QStringList Files(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    // Column A of a sheet from a row on (the matricules of an export).
    static QStringList ColumnA(const QJsonObject& sheet, int from)
    {
        QStringList r;
        for (int row = from;; ++row) {
            const QJsonValue v = ValueOf(sheet, QStringLiteral("A%1").arg(row));
            if (v.isNull() || v.isUndefined()) break;
            r << v.toString();
        }
        return r;
    }

    QVector<TQRPageModel> Pages;
    QStringList Pdfs;
    QTemporaryDir Dir;

private:
    int exports_ = 0;
};
