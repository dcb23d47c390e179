#include "PdfMerge.h"

#include "Exceptions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThreadPool>

// Use std::shared_ptr throughout the qpdf interface.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A PDF file read whole into memory, then parsed there (parsing straight from the file costs a
// system call for each of the many small reads): the bytes stay as long as the document.
struct TPdfLu {
    QByteArray bytes;
    std::unique_ptr<QPDF> pdf;
    std::vector<QPDFPageObjectHelper> pages;  // filled by TPdfMerger::Read
};

TPdfLu OpenPdf(const QString& path)
{
    TPdfLu lu;
    lu.pdf = std::make_unique<QPDF>();
    lu.pdf->setSuppressWarnings(true);
    try {
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) throw std::runtime_error("missing");
        lu.bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) throw std::runtime_error("unreadable");
        lu.pdf->processMemoryFile(QFile::encodeName(path).constData(), lu.bytes.constData(), size_t(lu.bytes.size()));
        lu.pdf->getAllPages();
    } catch (const std::exception&) {
        throw Exception(QStringLiteral("Le fichier « %1 » est illisible ou n'est pas un PDF valide.").arg(Native(path)));
    }
    return lu;
}

// A document written to memory, the pages' streams copied as they are: decoding and compressing
// them again would cost most of the time for no gain (the report engine compresses them already).
// Raises QPDF's own errors.
QByteArray EnMemoire(QPDF& document)
{
    QPDFWriter writer(document);
    writer.setOutputMemory();
    writer.setStreamDataMode(qpdf_s_preserve);
    writer.write();
    std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

// Bytes into a file, whole or not at all.
void Enregistrer(const QByteArray& bytes, const QString& output)
{
    QSaveFile file(output);
    if (output.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QStringLiteral("Impossible d'écrire le fichier « %1 ».").arg(Native(output)));
}

// The image streams of the merged pages that are alike, dictionary and bytes, made one object: a
// picture each worker's file holds (a logo on every card) is then written once in the merged file
// (the writer leaves out the copies no page draws any more).
class TImagesPartagees {
public:
    explicit TImagesPartagees(std::vector<QPDFPageObjectHelper> pages) : pages_(std::move(pages)) {}

    void Partager()
    {
        for (QPDFPageObjectHelper& page : pages_) Ressources(page.getAttribute("/Resources", false));
    }

private:
    // The images a page's (or a form's) resources draw, each replaced by the first one alike.
    void Ressources(QPDFObjectHandle ressources)
    {
        if (!ressources.isDictionary()) return;
        QPDFObjectHandle objets = ressources.getKey("/XObject");
        if (!objets.isDictionary()) return;
        for (const std::string& nom : objets.getKeys()) {
            QPDFObjectHandle objet = objets.getKey(nom);
            if (!objet.isStream()) continue;
            QPDFObjectHandle dict = objet.getDict();
            if (dict.getKey("/Subtype").isNameAndEquals("/Image")) {
                QPDFObjectHandle unique = Unique(objet);
                if (unique.getObjGen() != objet.getObjGen()) objets.replaceKey(nom, unique);
            } else if (dict.getKey("/Subtype").isNameAndEquals("/Form") && formes_.insert(objet.getObjGen()).second) {
                Ressources(dict.getKey("/Resources"));
            }
        }
    }

    // The first stream alike (its soft mask and any other stream it names alike too).
    QPDFObjectHandle Unique(QPDFObjectHandle flux)
    {
        const auto connu = uniques_.find(flux.getObjGen());
        if (connu != uniques_.end()) return connu->second;
        QPDFObjectHandle dict = flux.getDict();
        std::string cle;
        for (const std::string& nom : dict.getKeys()) {
            if (nom == "/Length") continue;
            QPDFObjectHandle valeur = dict.getKey(nom);
            cle += nom;
            cle += ' ';
            if (valeur.isStream()) {
                QPDFObjectHandle unique = Unique(valeur);
                if (unique.getObjGen() != valeur.getObjGen()) dict.replaceKey(nom, unique);
                cle += unique.getObjGen().unparse(' ');
                cle += " R";
            } else {
                cle += valeur.unparseResolved();
            }
            cle += '\n';
        }
        const std::shared_ptr<Buffer> donnees = flux.getRawStreamData();
        const QByteArrayView octets(reinterpret_cast<const char*>(donnees->getBuffer()), qsizetype(donnees->getSize()));
        cle += QCryptographicHash::hash(octets, QCryptographicHash::Sha256).toStdString();
        QPDFObjectHandle unique = flux;
        auto& memes = parCle_[cle];
        for (const auto& [autre, sesOctets] : memes)
            if (sesOctets->getSize() == donnees->getSize() &&
                std::memcmp(sesOctets->getBuffer(), donnees->getBuffer(), donnees->getSize()) == 0) {
                unique = autre;
                break;
            }
        if (unique.getObjGen() == flux.getObjGen()) memes.emplace_back(flux, donnees);
        uniques_.emplace(flux.getObjGen(), unique);
        return unique;
    }

    std::vector<QPDFPageObjectHelper> pages_;
    std::map<QPDFObjGen, QPDFObjectHandle> uniques_;
    std::map<std::string, std::vector<std::pair<QPDFObjectHandle, std::shared_ptr<Buffer>>>> parCle_;
    std::set<QPDFObjGen> formes_;
};

} // namespace

int PdfPageCount(const QString& path)
{
    return int(OpenPdf(path).pdf->getAllPages().size());
}

struct TPdfMerger::Private {
    std::vector<TPdfLu> sources;  // kept open until the result is written
    QPDF out;
    std::unique_ptr<QPDFPageDocumentHelper> pages;
    size_t expected = 0;
};

TPdfMerger::TPdfMerger() : d_(std::make_unique<Private>())
{
    d_->out.emptyPDF();
    d_->pages = std::make_unique<QPDFPageDocumentHelper>(d_->out);
}

TPdfMerger::~TPdfMerger()
{
    // Freeing the documents' objects takes about as long as writing the result: a thread of the
    // program's pool does it, nothing else holding them (their bytes were read into memory).
    QThreadPool::globalInstance()->start([d = d_.release()] { delete d; });
}

int TPdfMerger::Count() const
{
    return int(d_->sources.size());
}

int TPdfMerger::Pages(int source) const
{
    return source >= 0 && source < Count() ? int(d_->sources[size_t(source)].pages.size()) : 0;
}

void TPdfMerger::Add(const QString& input)
{
    Read(input);
    AddPages(Count() - 1, 0, Pages(Count() - 1));
}

void TPdfMerger::Read(const QString& input)
{
    TPdfLu src = OpenPdf(input);
    try {
        src.pages = QPDFPageDocumentHelper(*src.pdf).getAllPages();
    } catch (const std::exception&) {
        throw Exception(QStringLiteral("Le fichier « %1 » est illisible ou n'est pas un PDF valide.").arg(Native(input)));
    }
    // What the pages draw with is copied now, while the batch still makes other documents: adding
    // a page later copies only the page itself (objects already copied from a file are reused).
    try {
        for (QPDFPageObjectHelper& page : src.pages) {
            QPDFObjectHandle dict = page.getObjectHandle();
            for (const char* key : {"/Resources", "/Contents"}) {
                QPDFObjectHandle o = dict.getKey(key);
                if (o.isIndirect()) {
                    d_->out.copyForeignObject(o);
                } else if (o.isArray()) {
                    for (QPDFObjectHandle e : o.aitems())
                        if (e.isIndirect()) d_->out.copyForeignObject(e);
                }
            }
        }
    } catch (const std::exception&) {
        // Copied with the pages instead.
    }
    d_->sources.push_back(std::move(src));
}

void TPdfMerger::AddPages(int source, int first, int count)
{
    if (source < 0 || source >= Count() || first < 0 || count < 0 ||
        size_t(first) + size_t(count) > d_->sources[size_t(source)].pages.size())
        throw Exception(QStringLiteral("Le fichier fusionné n'a pas pu être construit."));
    try {
        std::vector<QPDFPageObjectHelper>& pages = d_->sources[size_t(source)].pages;
        for (int p = first; p < first + count; ++p) d_->pages->addPage(pages[size_t(p)], false);
    } catch (const std::exception&) {
        throw Exception(QStringLiteral("Le fichier fusionné n'a pas pu être construit."));
    }
    d_->expected += size_t(count);
}

void TPdfMerger::Write(const QString& output)
{
    if (d_->sources.empty()) throw Exception(QStringLiteral("Aucun fichier PDF à fusionner."));
    QByteArray merged;
    try {
        TImagesPartagees(d_->pages->getAllPages()).Partager();
        merged = EnMemoire(d_->out);

        QPDF check;
        check.setSuppressWarnings(true);
        check.processMemoryFile("merged", merged.constData(), size_t(merged.size()));
        const size_t got = check.getAllPages().size();
        if (got != d_->expected)
            throw Exception(QStringLiteral("Le fichier fusionné compte %1 pages au lieu de %2.").arg(got).arg(d_->expected));
    } catch (const Exception&) {
        throw;
    } catch (const std::exception&) {
        throw Exception(QStringLiteral("Le fichier fusionné n'a pas pu être construit."));
    }

    Enregistrer(merged, output);
}

void MergePdfFiles(const QStringList& inputs, const QString& output)
{
    if (inputs.isEmpty()) throw Exception(QStringLiteral("Aucun fichier PDF à fusionner."));
    TPdfMerger merger;
    for (const QString& path : inputs) merger.Add(path);
    merger.Write(output);
}

void SplitPdf(const QByteArray& pdf, const QVector<int>& counts, const QStringList& outputs)
{
    if (counts.size() != outputs.size()) throw Exception(QStringLiteral("Un nombre de pages par fichier est attendu."));
    QPDF source;
    source.setSuppressWarnings(true);
    std::vector<QPDFPageObjectHelper> pages;
    try {
        source.processMemoryFile("document", pdf.constData(), size_t(pdf.size()));
        pages = QPDFPageDocumentHelper(source).getAllPages();
    } catch (const std::exception&) {
        throw Exception(QStringLiteral("Le document à découper n'est pas un PDF valide."));
    }
    qsizetype total = 0;
    for (int n : counts) total += n;
    if (total != qsizetype(pages.size()))
        throw Exception(QStringLiteral("Le document compte %1 pages au lieu de %2.").arg(pages.size()).arg(total));
    size_t suivante = 0;
    for (int f = 0; f < outputs.size(); ++f) {
        const QString& output = outputs[f];
        QByteArray bytes;
        try {
            QPDF out;
            out.emptyPDF();
            QPDFPageDocumentHelper helper(out);
            for (int k = 0; k < counts[f]; ++k) helper.addPage(pages[suivante++], false);
            bytes = EnMemoire(out);
        } catch (const std::exception&) {
            throw Exception(QStringLiteral("Impossible d'écrire le fichier « %1 ».").arg(Native(output)));
        }
        Enregistrer(bytes, output);
    }
}
