// world/LineFaults.h: the faults of one text file, told once each with how often they came
//
// A damaged file tends to have the same fault on many lines; one line per kind of fault keeps the
// console readable and still says where to look first.
#pragma once

#include <string>

#include "platform/os/NoCopy.h"

constexpr int MAX_FAULT_KINDS = 8;

class ELineFaults : plat::NoCopy {
public:
    explicit ELineFaults(const char *szFileName);
    ~ELineFaults(); // reports

    // szFault is a literal: faults are told apart by it. A line counts once for each kind, and a
    // kind beyond MAX_FAULT_KINDS is counted with the last one.
    void Note(const char *szFault, int iLineNumber, const char *szLine);
    int GetCount() const;

private:
    struct strFault {
        const char *szFault = nullptr;
        int iCount = 0;
        int iFirstLine = 0;
        int iLastLine = 0;
        std::string sFirstText;
    };

    std::string m_sFileName;
    strFault m_Faults[MAX_FAULT_KINDS];
    int m_iKinds = 0;
};
