-- Second settings table (one row) and the NFC-e settings (one row).
CREATE TABLE configuracao2 (
    codconfiguracao serial NOT NULL,
    CONSTRAINT configuracao2_pkey PRIMARY KEY (codconfiguracao)
);

CREATE TABLE configuracaonfce (
    codconfiguracao serial NOT NULL,
    ambiente integer DEFAULT 2,
    idtoken varchar(10),
    csc varchar(60),
    serie integer DEFAULT 1,
    CONSTRAINT configuracaonfce_pkey PRIMARY KEY (codconfiguracao)
);

-- Programs read their settings from the first row of configuracao2, so there
-- always is one.
INSERT INTO configuracao2 (codconfiguracao)
SELECT nextval(pg_get_serial_sequence('configuracao2', 'codconfiguracao'))
WHERE NOT EXISTS (SELECT 1 FROM configuracao2);
