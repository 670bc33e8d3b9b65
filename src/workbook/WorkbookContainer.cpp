/*
 * Builds the compound file in memory with libgsf: a memory output is wrapped in an MS-OLE outfile,
 * which gets the workbook stream and two property-set children, and once the outfile is closed its
 * bytes are copied out. GObjectPtr unrefs each GObject on every return path, and gsf is set up
 * once before any object is made. Any failing step returns empty bytes with a message in error.
 */
#include "WorkbookContainer.h"

#include <gsf/gsf-doc-meta-data.h>
#include <gsf/gsf-meta-names.h>
#include <gsf/gsf-msole-utils.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <memory>

namespace {

struct ObjectUnref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, ObjectUnref>;

void ensureGsf()
{
    // The static local's initialiser runs only on the first call, so gsf_init runs once however
    // many workbooks are built.
    static const bool initialised = [] {
        gsf_init();
        return true;
    }();
    Q_UNUSED(initialised);
}

void insertText(GsfDocMetaData* meta, const char* name, const QString& text)
{
    auto* value = g_new0(GValue, 1);
    g_value_init(value, G_TYPE_STRING);
    // The UTF-8 array is a temporary; g_value_set_string keeps its own copy of the text.
    g_value_set_string(value, text.toUtf8().constData());
    gsf_doc_meta_data_insert(meta, g_strdup(name), value);
}

void insertInt(GsfDocMetaData* meta, const char* name, int number)
{
    auto* value = g_new0(GValue, 1);
    g_value_init(value, G_TYPE_INT);
    g_value_set_int(value, number);
    gsf_doc_meta_data_insert(meta, g_strdup(name), value);
}

bool writeChild(GsfOutfile* outfile, const char* name, const QByteArray& bytes)
{
    GObjectPtr<GsfOutput> child(gsf_outfile_new_child(outfile, name, FALSE));
    if (!child)
        return false;
    // The child is closed even when the write failed, and only both succeeding counts as written.
    const bool written
        = gsf_output_write(child.get(), size_t(bytes.size()), reinterpret_cast<const guint8*>(bytes.constData()));
    return gsf_output_close(child.get()) && written;
}

bool writeProperties(GsfOutfile* outfile, const char* name, GsfDocMetaData* meta, bool documentSummary)
{
    GObjectPtr<GsfOutput> child(gsf_outfile_new_child(outfile, name, FALSE));
    if (!child)
        return false;
    // The same metadata goes to both property sets; documentSummary picks which of the two layouts
    // is written.
    const bool written = gsf_doc_meta_data_write_to_msole(meta, child.get(), documentSummary);
    return gsf_output_close(child.get()) && written;
}

} // namespace

QByteArray WorkbookContainer::build(const QByteArray& workbookStream, const QString& title, QString* error)
{
    ensureGsf();
    // Locals are destroyed in reverse order, so meta and outfile are released before the memory
    // output they write into.
    GObjectPtr<GsfOutput> memory(gsf_output_memory_new());
    GObjectPtr<GsfOutfile> outfile(gsf_outfile_msole_new(memory.get()));
    GObjectPtr<GsfDocMetaData> meta(gsf_doc_meta_data_new());
    if (!memory || !outfile || !meta) {
        if (error)
            *error = QStringLiteral("The workbook container could not be created.");
        return {};
    }
    // UTF-16 property strings, so a Cyrillic or Chinese title survives.
    insertInt(meta.get(), GSF_META_NAME_CODEPAGE, 1200);
    insertText(meta.get(), GSF_META_NAME_TITLE, title);
    insertText(meta.get(), GSF_META_NAME_GENERATOR, applicationName);

    // Each later step sits left of the &&, so it still runs after an earlier failure and every
    // child is closed; one false makes the whole build fail.
    bool sound = writeChild(outfile.get(), "Workbook", workbookStream);
    // The leading \005 byte is part of the stream names the property sets are stored under.
    sound = writeProperties(outfile.get(), "\005SummaryInformation", meta.get(), false) && sound;
    sound = writeProperties(outfile.get(), "\005DocumentSummaryInformation", meta.get(), true) && sound;
    // Closing the outfile writes the directory into memory, so the bytes are read only after this.
    sound = gsf_output_close(GSF_OUTPUT(outfile.get())) && sound;
    if (!sound) {
        if (error)
            *error = QStringLiteral("The workbook container could not be written.");
        return {};
    }
    const auto* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.get()));
    const gsf_off_t size = gsf_output_size(memory.get());
    if (!bytes || size <= 0) {
        if (error)
            *error = QStringLiteral("The workbook container is empty.");
        return {};
    }
    // The bytes are copied, because the memory output's buffer goes with memory at the end of this
    // call.
    return QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
}
