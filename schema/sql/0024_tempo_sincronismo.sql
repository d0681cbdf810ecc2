-- When the synchronisation program last exported to / imported from each
-- register (central server time), and how often it runs, in milliseconds.
ALTER TABLE caixa ADD COLUMN datahoraexportacao timestamp without time zone;
ALTER TABLE caixa ADD COLUMN datahoraimportacao timestamp without time zone;
ALTER TABLE configuracao2 ADD COLUMN temposincronismopdv integer DEFAULT 60000;
