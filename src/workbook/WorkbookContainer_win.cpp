#include "WorkbookContainer.h"

#include <objbase.h>
#include <propidl.h>
#include <windows.h>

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
    ComPtr<ILockBytes> memory;
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, memory.put())))
        return fail("The workbook container could not be created.");
    ComPtr<IStorage> storage;
    if (FAILED(StgCreateDocfileOnILockBytes(memory.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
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

    STATSTG stat{};
    HGLOBAL global = nullptr;
    if (FAILED(memory->Stat(&stat, STATFLAG_NONAME)) || FAILED(GetHGlobalFromILockBytes(memory.get(), &global)))
        return fail("The workbook container is empty.");
    const auto size = static_cast<qsizetype>(stat.cbSize.QuadPart);
    const void* bytes = GlobalLock(global);
    if (!bytes || size <= 0) {
        if (bytes)
            GlobalUnlock(global);
        return fail("The workbook container is empty.");
    }
    QByteArray file(static_cast<const char*>(bytes), size);
    GlobalUnlock(global);
    return file;
}
