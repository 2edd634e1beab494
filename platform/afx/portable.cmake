# target_sources(dorq_afx PRIVATE ...) for the portable strings and collections
