/*
 * Gathers the faults of a text file as they are noted and prints one console line for each kind
 * when the object is destroyed.
 */
#include "world/LineFaults.h"

#include "platform/os/Number.h"
#include "shell/Console.h"
#include "shell/Text.h"

namespace {

constexpr size_t MAX_QUOTED_TEXT = 60;

} // namespace

ELineFaults::ELineFaults(const char *szFileName) : m_sFileName(ViewOf(szFileName)) {}

ELineFaults::~ELineFaults() {
    for (int i = 0; i < m_iKinds; i++) {
        const strFault &fault = m_Faults[i];
        g_Console.Printf(
            "%s(%d): %s: \"%s\"%s", m_sFileName.c_str(), fault.iFirstLine, fault.szFault,
            fault.sFirstText.c_str(),
            fault.iCount > 1 ? plat::Format(" and %d more lines", fault.iCount - 1).c_str() : "");
    }
}

void ELineFaults::Note(const char *szFault, int iLineNumber, const char *szLine) {
    int i = 0;
    // Compares addresses, not text, so a caller must pass the same literal for the same kind.
    while (i < m_iKinds && m_Faults[i].szFault != szFault) {
        i++;
    }
    if (i == MAX_FAULT_KINDS) {
        i--;
    } else if (i == m_iKinds) {
        m_iKinds++;
        m_Faults[i].szFault = szFault;
        m_Faults[i].iFirstLine = iLineNumber;
        m_Faults[i].sFirstText = ViewOf(szLine).substr(0, MAX_QUOTED_TEXT);
    }
    if (m_Faults[i].iCount == 0 || m_Faults[i].iLastLine != iLineNumber) {
        m_Faults[i].iCount++;
        m_Faults[i].iLastLine = iLineNumber;
    }
}

int ELineFaults::GetCount() const {
    int iCount = 0;
    for (int i = 0; i < m_iKinds; i++) {
        iCount += m_Faults[i].iCount;
    }
    return iCount;
}
