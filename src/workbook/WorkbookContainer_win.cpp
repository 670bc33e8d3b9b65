#include "WorkbookContainer.h"

#include <objbase.h>
#include <propidl.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Releases a COM pointer when it goes.
template <typename T> class ComPtr
{
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr()
    {
        if (pointer)
            pointer->Release();
    }
    T** put() { return &pointer; }
    T* operator->() const { return pointer; }
    T* get() const { return pointer; }

private:
    T* pointer = nullptr;
};

// COM for this thread, for as long as the build runs; a thread that has it already keeps its own.
class ComScope
{
public:
    ComScope()
        : result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))
    {
    }
    ~ComScope()
    {
        if (SUCCEEDED(result))
            CoUninitialize();
    }

private:
    HRESULT result;
};

// The compound file in memory, grown with zeros. The system's HGLOBAL bytes come uninitialised when they grow, and
// the storage leaves parts of its sectors unwritten: those would carry stale memory into the file.
class MemoryBytes final : public ILockBytes
{
public:
    const QByteArray& bytes() const { return data; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_ILockBytes)) {
            *object = static_cast<ILockBytes*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the stack of the build; the count only has to be right for the storage's own calls.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }

    HRESULT STDMETHODCALLTYPE ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) override
    {
        const quint64 start = std::min<quint64>(offset.QuadPart, static_cast<quint64>(data.size()));
        const ULONG available = static_cast<ULONG>(std::min<quint64>(count, data.size() - start));
        std::memcpy(buffer, data.constData() + start, available);
        if (read)
            *read = available;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) override
    {
        const quint64 end = offset.QuadPart + count;
        if (end > maximumSize)
            return STG_E_MEDIUMFULL;
        if (end > static_cast<quint64>(data.size()))
            data.resize(static_cast<qsizetype>(end), '\0');
        std::memcpy(data.data() + offset.QuadPart, buffer, count);
        if (written)
            *written = count;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Flush() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override
    {
        if (size.QuadPart > maximumSize)
            return STG_E_MEDIUMFULL;
        data.resize(static_cast<qsizetype>(size.QuadPart), '\0');
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override
    {
        *stat = STATSTG{};
        stat->type = STGTY_LOCKBYTES;
        stat->cbSize.QuadPart = static_cast<quint64>(data.size());
        return S_OK;
    }

private:
    static constexpr quint64 maximumSize = 1ull << 30;
    QByteArray data;
    ULONG references = 1;
};

bool writeStream(IStorage* storage, const QByteArray& bytes)
{
    ComPtr<IStream> stream;
    if (FAILED(storage->CreateStream(L"Workbook", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream.put())))
        return false;
    ULONG written = 0;
    return SUCCEEDED(stream->Write(bytes.constData(), static_cast<ULONG>(bytes.size()), &written))
        && written == static_cast<ULONG>(bytes.size());
}

// A Unicode property set (code page 1200), so a Cyrillic or Chinese title survives; the texts given by id.
bool writeProperties(IPropertySetStorage* sets, REFFMTID format, const std::vector<std::pair<PROPID, QString>>& texts)
{
    ComPtr<IPropertyStorage> properties;
    if (FAILED(sets->Create(format, nullptr, PROPSETFLAG_DEFAULT, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                            properties.put())))
        return false;
    for (const auto& [id, text] : texts) {
        std::wstring value = text.toStdWString();
        PROPSPEC property{};
        property.ulKind = PRSPEC_PROPID;
        property.propid = id;
        PROPVARIANT variant{};
        variant.vt = VT_LPWSTR;
        variant.pwszVal = value.data();
        if (FAILED(properties->WriteMultiple(1, &property, &variant, PID_FIRST_USABLE)))
            return false;
    }
    return SUCCEEDED(properties->Commit(STGC_DEFAULT));
}

QString failure(const char* what)
{
    return QString::fromLatin1(what);
}

} // namespace

// Windows has the compound file itself (structured storage), so the file is the one every Windows program reads.
QByteArray WorkbookContainer::build(const QByteArray& workbookStream, const QString& title, QString* error)
{
    const auto fail = [error](const char* what) {
        if (error)
            *error = failure(what);
        return QByteArray();
    };
    ComScope com;
    MemoryBytes memory;
    // The storage is released before its bytes are read: the last of the directory goes down on release.
    {
        ComPtr<IStorage> storage;
        if (FAILED(StgCreateDocfileOnILockBytes(&memory, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                                storage.put())))
            return fail("The workbook container could not be created.");
        ComPtr<IPropertySetStorage> sets;
        if (FAILED(storage->QueryInterface(IID_IPropertySetStorage, reinterpret_cast<void**>(sets.put()))))
            return fail("The workbook container could not be created.");

        bool sound = writeStream(storage.get(), workbookStream);
        sound = sound
            && writeProperties(sets.get(), FMTID_SummaryInformation,
                               {{PIDSI_TITLE, title}, {PIDSI_APPNAME, applicationName}});
        sound = sound && writeProperties(sets.get(), FMTID_DocSummaryInformation, {});
        sound = sound && SUCCEEDED(storage->Commit(STGC_DEFAULT));
        if (!sound)
            return fail("The workbook container could not be written.");
    }
    if (memory.bytes().isEmpty())
        return fail("The workbook container is empty.");
    return memory.bytes();
}
