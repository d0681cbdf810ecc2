-- Fuel and gas fields required on the receipt.
ALTER TABLE produto ADD COLUMN codigoanp varchar(9);
ALTER TABLE produto ADD COLUMN descanp varchar(95);
ALTER TABLE produto ADD COLUMN percentualglpderivadopetroleo double precision DEFAULT 0;
ALTER TABLE produto ADD COLUMN percentualgasnatual double precision DEFAULT 0;
ALTER TABLE produto ADD COLUMN percentualgastnaturalimportado double precision DEFAULT 0;
ALTER TABLE produto ADD COLUMN valorpartilhaglp double precision DEFAULT 0;
