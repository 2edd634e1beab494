# target_sources(dorq_afx PRIVATE ...) for the Windows-only classes
