#pragma once
// The structures the sync manager, the host and the plug-in exchange. They
// are plain C structures: the plug-in's entry points have C linkage.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Sync types of the manager.
enum {
    eFast = 0,
    eSlow = 1,
    eHHtoPC = 2,
    ePCtoHH = 3,
    eInstall = 4,
    eBackup = 5,
    eDoNothing = 6,
    eProfileInstall = 7
};

// One database of the handheld as the manager lists it.
typedef struct TDbListEntry {
    int32_t CardNo;
    uint16_t DbFlags;      // database attributes
    uint32_t DbType;       // four-character code
    char Name[32];         // NUL-terminated
    uint32_t Creator;      // four-character code
    uint16_t Version;
    uint32_t ModNumber;
    uint16_t Index;        // position in the manager's list
    uint32_t CreateDate;   // seconds since 1904-01-01
    uint32_t ModDate;
    uint32_t BackupDate;
    uint32_t RecCount;
} TDbListEntry;

// What the manager passes to a sync: the sync type and the databases of the
// plug-in's creator (RemoteDbList with RemoteCount entries).
typedef struct TSyncProperties {
    int32_t SyncType;
    int32_t RemoteCount;
    TDbListEntry* RemoteDbList;
    int32_t CardNo;
    uint32_t Creator;
    uint32_t DbType;
    char UserName[64];
    char PathName[256];    // the handheld folder
} TSyncProperties;

// The database description of a create call; the manager sets FileHandle.
typedef struct TCreateDB {
    uint8_t FileHandle;
    uint32_t Creator;
    uint16_t Flags;        // database attributes
    uint8_t CardNo;
    char Name[32];
    uint32_t Type;
    uint16_t Version;
    uint32_t Reserved;
} TCreateDB;

// One record read or written: the caller's buffer of BufSize bytes. A read
// sets RecSize to the record's size and copies at most BufSize bytes; a write
// takes RecSize bytes. RecId 0 on a write makes a new record at RecIndex (at
// the end when RecIndex is past it) and returns its id.
typedef struct TRawRecordInfo {
    uint8_t FileHandle;
    uint32_t RecId;
    uint16_t RecIndex;
    uint8_t Attribs;       // flags (high nibble)
    int16_t CatId;         // category 0..15
    uint32_t RecSize;
    uint32_t BufSize;
    uint8_t* Bytes;
} TRawRecordInfo;

// The system information of the handheld: its ROM version and its name (the
// folder's name) in the caller's buffer.
typedef struct TSystemInfo {
    uint32_t RomSoftVersion;
    char* ProductId;
    uint32_t ProductIdBufSize;
} TSystemInfo;

// The progress callback a manager passes to a sync: one status text.
typedef int32_t (*TProgressFn)(const char* text);

// The request of the conduit-information call for its name (information type 0).
typedef struct TConduitInfoRequest {
    uint32_t Version;      // 1
    uint32_t Size;         // 80, the size of this structure
    uint32_t Creator;
    uint32_t UserId;
    char UserName[64];
} TConduitInfoRequest;

#ifdef __cplusplus
}
#endif
