-- Migration: 003 add price history
CREATE TABLE preco_hist (id bigserial PRIMARY KEY, produto int NOT NULL, valor numeric(12,2));
/* keep the old column /* nested */ until the terminals update */
ALTER TABLE produto ADD COLUMN obs text DEFAULT 'n/a; none';
INSERT INTO config (chave, valor) VALUES ('sep', E'it\'s;\\'), ("x;""y", 'a''b');
